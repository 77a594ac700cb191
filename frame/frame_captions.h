#pragma once
// The frame's captions as plain data: for every control of the frame its text and whether it is
// shown, and for every caption label how it is drawn (place, font, colour, effect), as the
// control table starts them. Each system's frame model keeps its captions here and its own
// pictures beside them, so the window, "保存" and the headless renderer of either system lay the
// captions out from the same values.

#include <unordered_map>

#include "frame/control_table.h"
#include "text/text.h"

struct CaptionStyle {
    Geometry rect;  // surface coordinates
    Geometry clip;  // its parent's rectangle: nothing outside it is painted
    FontSpec font;
    Rgb colour;
    TextEffect effect = TextEffect::none;
    HorizontalAlign align = HorizontalAlign::left;
    VerticalAlign vertical_align = VerticalAlign::centre;
};

class FrameCaptions {
  public:
    FrameCaptions();

    // For the frame's controls only (is_frame_control); a caption label's caption is its text.
    const Text& caption(Control control) const;
    void set_caption(Control control, const Text& text);
    bool shown(Control control) const;
    void set_shown(Control control, bool shown);
    // For the caption labels (transparent labels) of the frame.
    const CaptionStyle& caption_style(Control control) const;

  private:
    struct Entry {
        Text text;
        bool shown = true;
        CaptionStyle style{};
    };
    const Entry& entry(Control control) const;

    std::unordered_map<Control, Entry> entries_;
};

// A caption as its label draws it, on one line: the line breaks a multi-line editor hands over
// become spaces (neither byte is ever part of a two- or four-byte character).
Text single_line(const Text& caption);

// Where a caption's effect draws beside its text, to the right: its copy one or two pixels
// across.
int effect_width(TextEffect effect);
