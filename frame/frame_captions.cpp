#include "frame/frame_captions.h"

#include "frame/frame_layout.h"

FrameCaptions::FrameCaptions() {
    for (const ControlSpec& row : control_table()) {
        if (!is_frame_control(row.name)) {
            continue;
        }
        Entry& control = entries_[row.name];
        control.text = row.text;
        control.shown = row.shown_at_start;
        if (row.kind == ControlKind::transparent_label) {
            control.style = CaptionStyle{surface_rect_of(row.name),
                                         surface_rect_of(row.parent),
                                         *row.font,
                                         *row.text_colour,
                                         row.effect,
                                         row.align,
                                         row.vertical_align};
        }
    }
}

const FrameCaptions::Entry& FrameCaptions::entry(Control control) const {
    return entries_.at(control);
}

const Text& FrameCaptions::caption(Control control) const {
    return entry(control).text;
}

void FrameCaptions::set_caption(Control control, const Text& text) {
    entries_.at(control).text = text;
}

bool FrameCaptions::shown(Control control) const {
    return entry(control).shown;
}

void FrameCaptions::set_shown(Control control, bool shown) {
    entries_.at(control).shown = shown;
}

const CaptionStyle& FrameCaptions::caption_style(Control control) const {
    return entry(control).style;
}

Text single_line(const Text& caption) {
    Text line;
    line.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n') {
            ++i;
        }
        line += caption[i] == '\r' || caption[i] == '\n' ? ' ' : caption[i];
    }
    return line;
}

int effect_width(TextEffect effect) {
    switch (effect) {
        case TextEffect::none:
            return 0;
        case TextEffect::white_under:
        case TextEffect::white_over:
            return 1;
        case TextEffect::shadow:
            return 2;
    }
    return 0;
}
