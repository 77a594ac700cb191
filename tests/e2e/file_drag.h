#pragma once
// A file dragged from another program onto the real program's frame with real pointer input, as
// from a file manager: drag_source offers the file's URL, xdotool presses on it, moves onto the
// frame in steps as a hand would and lets go there. The steps are separate so that drags on two
// displays can run side by side.

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/child_process.h"
#include "e2e/program_under_test.h"

class FileDrag {
  public:
    static constexpr int kSteps = 25;

    // Starts the drag source for `file` where it does not cover the main window; what it prints
    // goes to `log`.
    FileDrag(ProgramUnderTest& program, const XSession& x, const std::filesystem::path& file,
             const std::filesystem::path& log);

    void press() const;
    // One step of the way, 1 to kSteps.
    void move(int step) const;
    // A last small move over the frame, which the frame answers.
    void hover() const;
    // Waits until the frame has said it takes the file (at most 10 s); whether it did.
    bool accepted() const;
    void release() const;
    // Waits until the drag has ended (at most 10 s): the target has taken the file's address
    // from the source or refused it, so the source may go. Whether it ended.
    bool ended() const;
    // All of them, with a hand's pauses, letting go once the frame takes the file.
    void perform() const;

  private:
    const XDesktop& desktop_;
    std::filesystem::path log_;
    ChildProcess source_;
    int start_x_ = 0;
    int start_y_ = 0;
    int end_x_ = 0;
    int end_y_ = 0;
};

// A whole drag of `file` onto the frame, with a hand's pauses; what the source reported of the
// drag ("… drag ended: copied\n" when the drop was taken), once it has ended.
std::string drag_onto_frame(ProgramUnderTest& program, const XSession& x,
                            const std::filesystem::path& file);
