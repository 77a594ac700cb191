#include "frame/headless_controls.h"

#include "frame/frame_layout.h"

namespace {

bool is_edit_box(Control control) {
    return control != Control::main_window && control_spec(control).kind == ControlKind::edit_box;
}

}  // namespace

HeadlessControls::HeadlessControls(HeadlessFrame& frame) : frame_(frame) {
    states_[Control::main_window] = State{kWindowCaption};
    for (const ControlSpec& row : control_table()) {
        if (!is_frame_control(row.name)) {
            states_[row.name] = State{row.text, row.shown_at_start};
        }
    }
}

Text HeadlessControls::content(Control control) const {
    return is_edit_box(control) ? states_.at(control).text : Text();
}

void HeadlessControls::set_content(Control control, const Text& text) {
    if (is_edit_box(control)) {
        states_.at(control).text =
            control_spec(control).multi_line ? with_crlf_line_breaks(text) : text;
    }
}

Text HeadlessControls::caption(Control control) const {
    if (is_frame_control(control)) {
        return frame_.caption(control);
    }
    return is_edit_box(control) ? Text() : states_.at(control).text;
}

void HeadlessControls::set_caption(Control control, const Text& text) {
    if (is_frame_control(control)) {
        frame_.set_caption(control, text);
    } else if (!is_edit_box(control)) {
        states_.at(control).text = text;
    }
}

bool HeadlessControls::shown(Control control) const {
    return is_frame_control(control) ? frame_.shown(control) : states_.at(control).shown;
}

void HeadlessControls::set_shown(Control control, bool shown) {
    if (is_frame_control(control)) {
        frame_.set_shown(control, shown);
    } else {
        states_.at(control).shown = shown;
    }
}

bool HeadlessControls::enabled(Control control) const {
    return is_frame_control(control) || states_.at(control).enabled;
}

void HeadlessControls::set_enabled(Control control, bool enabled) {
    if (!is_frame_control(control)) {
        states_.at(control).enabled = enabled;
    }
}

bool HeadlessControls::checked(Control control) const {
    return !is_frame_control(control) && states_.at(control).checked;
}

void HeadlessControls::toggle_checked(Control control) {
    if (control != Control::main_window && !is_frame_control(control) &&
        control_spec(control).kind == ControlKind::check_box) {
        states_.at(control).checked = !states_.at(control).checked;
    }
}

// Only the frame's boxes are drawn here; the window's other boxes (the advert) show nothing.
void HeadlessControls::set_picture(Control control, ByteView bytes) {
    if (is_frame_control(control)) {
        frame_.set_picture(control, bytes);
    }
}

bool HeadlessControls::has_picture(Control control) const {
    return is_frame_control(control) && frame_.has_picture(control);
}

void HeadlessControls::set_picture_from_opened_file(Control control, const ReadableFile& file) {
    if (is_frame_control(control)) {
        frame_.set_picture_from_opened_file(control, file);
    }
}
