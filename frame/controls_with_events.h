#pragma once
// The controls as the program's handlers use them. Writing an edit box's content raises its
// content-changed event exactly once, before the write returns, even for the same text, as
// typing into it would. The window under these controls reports only what the user does, so the
// event of a write by a handler comes from here, not back through the window.

#include "frame/controls.h"
#include "frame/window_events.h"

class ControlsWithEvents final : public Controls {
  public:
    // Both must outlive this object.
    ControlsWithEvents(Controls& controls, WindowEvents& events)
        : controls_(controls), events_(events) {}

    Text content(Control control) const override { return controls_.content(control); }
    void set_content(Control control, const Text& text) override {
        controls_.set_content(control, text);
        events_.content_changed(control);
    }
    Text caption(Control control) const override { return controls_.caption(control); }
    void set_caption(Control control, const Text& text) override {
        controls_.set_caption(control, text);
    }
    bool shown(Control control) const override { return controls_.shown(control); }
    void set_shown(Control control, bool shown) override { controls_.set_shown(control, shown); }
    bool enabled(Control control) const override { return controls_.enabled(control); }
    void set_enabled(Control control, bool enabled) override {
        controls_.set_enabled(control, enabled);
    }
    bool checked(Control control) const override { return controls_.checked(control); }
    void set_picture(Control control, ByteView bytes) override {
        controls_.set_picture(control, bytes);
    }
    bool has_picture(Control control) const override { return controls_.has_picture(control); }
    void set_picture_from_opened_file(Control control, const ReadableFile& file) override {
        controls_.set_picture_from_opened_file(control, file);
    }

  private:
    Controls& controls_;
    WindowEvents& events_;
};
