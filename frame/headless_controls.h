#pragma once
// The main window's controls without a window, for making frames where there is no screen: the
// frame's own controls write the frame model exactly as the window's do, and every other control
// keeps its content, caption, visibility, enabled and checked state as a plain value, starting as
// the control table starts it. The handlers cannot tell these controls from the window's, so a
// frame made here is the frame the window would show for the same input.

#include <unordered_map>

#include "frame/controls.h"
#include "frame/headless_frame.h"

class HeadlessControls final : public Controls {
  public:
    // `frame` must outlive the controls.
    explicit HeadlessControls(HeadlessFrame& frame);

    Text content(Control control) const override;
    void set_content(Control control, const Text& text) override;
    Text caption(Control control) const override;
    void set_caption(Control control, const Text& text) override;
    bool shown(Control control) const override;
    void set_shown(Control control, bool shown) override;
    bool enabled(Control control) const override;
    void set_enabled(Control control, bool enabled) override;
    bool checked(Control control) const override;
    // What clicking a check box does to it before its clicked event.
    void toggle_checked(Control control);
    void set_picture(Control control, ByteView bytes) override;
    bool has_picture(Control control) const override;
    void set_picture_from_opened_file(Control control, const ReadableFile& file) override;

  private:
    struct State {
        Text text;  // an edit box's content, anything else's caption
        bool shown = true;
        bool enabled = true;
        bool checked = false;
    };

    HeadlessFrame& frame_;
    std::unordered_map<Control, State> states_;
};
