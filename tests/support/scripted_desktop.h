#pragma once
// A desktop that answers message boxes as the test tells it and records every box and every
// request to open something, in the order they came.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/desktop.h"

struct MessageBoxCall {
    Text text;
    Text caption;
    MessageButtons buttons;
    MessageIcon icon;
};

// What a box gets once the scripted answers have run out.
enum class WhenScriptEnds { answer_ok, fail };

class ScriptedDesktop final : public Desktop {
  public:
    explicit ScriptedDesktop(std::deque<MessageAnswer> script = {},
                             WhenScriptEnds when_script_ends = WhenScriptEnds::answer_ok)
        : answers(std::move(script)), when_script_ends_(when_script_ends) {}

    std::vector<MessageBoxCall> boxes;
    std::vector<Text> opened;
    // "box" and "open", in the order the program asked for them.
    std::vector<std::string> order;
    // Answers given in turn.
    std::deque<MessageAnswer> answers;
    // Runs while a box is up, before it is answered: what the program had done by then.
    std::function<void(const MessageBoxCall&)> while_box_is_up;
    bool open_succeeds = true;

    MessageAnswer message_box(const Text& text, const Text& caption, MessageButtons buttons,
                              MessageIcon icon) override {
        boxes.push_back({text, caption, buttons, icon});
        order.push_back("box");
        if (while_box_is_up) {
            while_box_is_up(boxes.back());
        }
        if (answers.empty()) {
            if (when_script_ends_ == WhenScriptEnds::fail) {
                throw std::logic_error("a message box nobody expected");
            }
            return MessageAnswer::ok;
        }
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    bool open_with_default_handler(const Text& path_or_address) override {
        opened.push_back(path_or_address);
        order.push_back("open");
        return open_succeeds;
    }

  private:
    WhenScriptEnds when_script_ends_;
};
