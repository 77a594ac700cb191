#pragma once
// Stand-ins for the desktop and the window in runs of the update check: the desktop answers the
// offer from a script and fails on any box beyond it; the window only has a caption, and
// anything else the check might ask of it throws, so a test sees it as a failure.

#include <stdexcept>

#include "platform/controls.h"
#include "support/scripted_desktop.h"

class CaptionOnlyControls : public Controls {
  public:
    explicit CaptionOnlyControls(Text caption) : caption_(std::move(caption)) {}

    Text caption(Control control) const override {
        if (control != Control::main_window) {
            unexpected();
        }
        return caption_;
    }

    Text content(Control) const override { unexpected(); }
    void set_content(Control, const Text&) override { unexpected(); }
    void set_caption(Control, const Text&) override { unexpected(); }
    bool shown(Control) const override { unexpected(); }
    void set_shown(Control, bool) override { unexpected(); }
    bool enabled(Control) const override { unexpected(); }
    void set_enabled(Control, bool) override { unexpected(); }
    bool checked(Control) const override { unexpected(); }
    void set_picture(Control, ByteView) override { unexpected(); }
    bool has_picture(Control) const override { unexpected(); }

  private:
    [[noreturn]] static void unexpected() {
        throw std::logic_error("the update check touched a control other than the window caption");
    }
    Text caption_;
};

// The update check's desktop: no box beyond the scripted answers.
inline ScriptedDesktop update_desktop(std::deque<MessageAnswer> answers = {}) {
    return ScriptedDesktop(std::move(answers), WhenScriptEnds::fail);
}
