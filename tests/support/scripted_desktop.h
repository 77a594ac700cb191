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
    // "box", "open" and "save dialog", in the order the program asked for them.
    std::vector<std::string> order;
    // Answers given in turn.
    std::deque<MessageAnswer> answers;
    // Runs while a box is up, before it is answered: what the program had done by then.
    std::function<void(const MessageBoxCall&)> while_box_is_up;
    bool open_succeeds = true;
    // The save dialogs asked for: their titles and proposed names, with the kinds they offered.
    struct SaveDialogCall {
        Text title;
        Text proposed_name;
        std::vector<FileKind> kinds;
    };
    std::vector<SaveDialogCall> save_dialogs;
    // What the save dialogs answer, in turn; cancelled once these have run out.
    std::deque<ChosenFile> chosen_files;
    // The progress windows shown: their titles and labels, and the last progress each was told.
    struct ProgressCall {
        Text title;
        Text label;
        int done = 0;
        int total = 0;
        bool open = true;
    };
    std::vector<ProgressCall> progress_windows;
    // The user presses cancel once a progress window has been told this much done.
    std::optional<int> cancel_at;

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

    std::optional<ChosenFile> choose_file_to_save(const Text& title, const Text& proposed_name,
                                                  std::span<const FileKind> kinds) override {
        save_dialogs.push_back({title, proposed_name, {kinds.begin(), kinds.end()}});
        order.push_back("save dialog");
        if (chosen_files.empty()) {
            return std::nullopt;
        }
        ChosenFile chosen = chosen_files.front();
        chosen_files.pop_front();
        return chosen;
    }

    std::unique_ptr<ProgressWindow> show_progress(const Text& title, const Text& label) override {
        progress_windows.push_back({title, label});
        order.push_back("progress");
        return std::make_unique<ScriptedProgress>(*this, progress_windows.size() - 1);
    }

  private:
    class ScriptedProgress final : public ProgressWindow {
      public:
        ScriptedProgress(ScriptedDesktop& desktop, std::size_t index)
            : desktop_(desktop), index_(index) {}
        ~ScriptedProgress() override { desktop_.progress_windows[index_].open = false; }
        bool advance(int done, int total) override {
            ProgressCall& call = desktop_.progress_windows[index_];
            call.done = done;
            call.total = total;
            return !desktop_.cancel_at || done < *desktop_.cancel_at;
        }

      private:
        ScriptedDesktop& desktop_;
        std::size_t index_;
    };

    WhenScriptEnds when_script_ends_;
};
