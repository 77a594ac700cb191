#pragma once
// Stand-ins for the desktop and the window in runs of the update check: the desktop answers the
// offer from a script and records what it was asked; the window only has a caption. Anything
// else the check might ask of them throws, so a test sees it as a failure.

#include <deque>
#include <stdexcept>
#include <vector>

#include "platform/controls.h"
#include "platform/desktop.h"

class ScriptedDesktop : public Desktop {
  public:
    struct Box {
        Text text;
        Text caption;
        MessageButtons buttons;
        MessageIcon icon;
    };

    explicit ScriptedDesktop(std::deque<MessageAnswer> answers = {})
        : answers_(std::move(answers)) {}

    MessageAnswer message_box(const Text& text, const Text& caption, MessageButtons buttons,
                              MessageIcon icon) override {
        boxes.push_back({text, caption, buttons, icon});
        if (answers_.empty()) {
            throw std::logic_error("a message box nobody expected");
        }
        const MessageAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    bool open_with_default_handler(const Text& path_or_address) override {
        opened.push_back(path_or_address);
        return true;
    }

    std::vector<Box> boxes;
    std::vector<Text> opened;

  private:
    std::deque<MessageAnswer> answers_;
};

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
