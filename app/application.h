#pragma once
// The program's handlers: start-up's created sequence, the bound events of the controls, and
// the exit routine. The window and the desktop are reached only through their interfaces.

#include <optional>

#include "app/frame_output.h"
#include "app/program_state.h"
#include "app/skin_attachment.h"
#include "frame/controls_with_events.h"
#include "frame/window.h"
#include "frame/window_events.h"
#include "platform/desktop.h"
#include "platform/result.h"
#include "text/date_time.h"
#include "update/background_update_check.h"

// The built-in skin the program wears.
inline constexpr int kSkinInUse = 20;

class Application final : public WindowEvents {
  public:
    // `update_check` names the update page and the exchange's bounds: the maker's by default.
    Application(Text program_directory, Desktop& desktop, Clock clock,
                UpdateCheckOptions update_check = {});

    // The window and the output of the frame it writes; both must outlive the application's use
    // of them.
    void attach(Window& window, FrameOutput& frame) {
        window_ = &window;
        frame_ = &frame;
        controls_.emplace(window, *this);
    }

    // The created handler, run once when the window and its controls exist. A failure when
    // start-up cannot go on, its detail the fatal error's message exactly as the box shows it.
    Done created();

    // Runs once on every orderly end of the program.
    void exit_routine();

    void clicked(Control control) override;
    void content_changed(Control control) override;
    void left_button_pressed(Control control) override;
    void files_dropped(const TextList& paths) override;
    // The files the program was started with, once the window is up.
    void files_opened(const TextList& paths);
    void picture_pasted(const ClipboardPicture& clipboard) override;
    void save_as_requested() override;
    void export_clip_requested() override;

    const ProgramState& state() const { return state_; }

  private:
    Window& window() { return *window_; }
    // What the handlers change: the window's controls, with the events of their own writes.
    Controls& controls() { return *controls_; }

    Text program_directory_;
    Desktop& desktop_;
    Clock clock_;
    Window* window_ = nullptr;
    FrameOutput* frame_ = nullptr;
    std::optional<ControlsWithEvents> controls_;
    ProgramState state_;
    // The program's one binding to the skin engine, kept for the whole run.
    SkinAttacher skin_attacher_;
    BackgroundUpdateCheck update_check_;
};
