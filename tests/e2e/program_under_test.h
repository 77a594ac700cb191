#pragma once
// The real program, copied into a fresh program directory and started on a private X display,
// driven with real input through xdotool and looked at through screenshots.

#include <QImage>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/x_desktop.h"
#include "e2e/x_session.h"
#include "frame/control_table.h"
#include "support/temp_program_dir.h"

// A copy of the program installed elsewhere, run as it is: where it is expected to keep its files
// and what its user's environment adds (HOME, XDG_DATA_HOME).
struct InstalledProgram {
    std::filesystem::path executable;
    std::filesystem::path program_directory;
    std::vector<std::string> environment;
};

class ProgramUnderTest {
  public:
    // The program copied into `directory`, which is its program directory.
    ProgramUnderTest(const XSession& x, const TempProgramDir& directory);
    // An installed copy; `directory` holds only the test's own files.
    ProgramUnderTest(const XSession& x, const TempProgramDir& directory,
                     InstalledProgram installed);

    // Marks today's update check as declined, so the program never reaches for the network.
    void skip_update_check_today();
    // From the next start on: `assignment` ("NAME=value") in the program's environment, and its
    // standard error kept for error_output() instead of going to the test's.
    void add_environment(std::string assignment) { environment_.push_back(std::move(assignment)); }
    void keep_error_output() { error_log_ = directory_.path() / "program-stderr.log"; }
    // What the program wrote to its standard error since it last started.
    std::string error_output() const;
    // Started with `arguments` in `working_folder` (the test's own when empty); for root, without
    // the capabilities that write past a file's permissions, so a read-only folder stops it as it
    // stops any user.
    void start(const std::vector<std::string>& arguments = {},
               const std::filesystem::path& working_folder = {});
    pid_t pid() const { return process_->pid(); }
    // Ends the program at once, as a crash or a power loss would: no exit routine, no clean-up.
    void kill();
    // Waits for the main window to be mapped and returns its X window id.
    const std::string& main_window();
    // All most tests need before they act: today's update check declined, the program started
    // and its main window up. Tests that put something between these steps call them one by one.
    void start_offline_and_wait_for_main_window();
    // The copy of the program this test runs, for starting it by other means.
    const std::filesystem::path& executable() const { return program_; }
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);

    // Real pointer and keyboard input at a control's centre, in window coordinates.
    void click(Control control);
    void click_at(int window_x, int window_y, int button = 1);
    // Closes the main window as a window manager's close box would.
    void close_main_window();
    void type(const std::string& utf8);

    // The whole screen, and the frame (600 × 433 from the client area's (15, 30)).
    QImage screenshot() const;
    QImage frame_on_screen() const;

    // Files and addresses the program asked the desktop to open, one per line.
    std::string opened() const;
    const XDesktop& desktop() const { return desktop_; }
    // Where the program keeps its files.
    const std::filesystem::path& directory() const { return program_directory_; }
    // The library as the first press of a browse button leaves it: the six built-in pictures as
    // 1.jpg to 6.jpg in 默认主图. Returns the folder.
    std::filesystem::path seed_library() const;
    // The program's $XDG_CACHE_HOME, inside the test's directory.
    std::filesystem::path cache_folder() const { return directory_.path() / "cache"; }

    // The main window's client area on the screen: the origin of window coordinates.
    std::pair<int, int> window_origin() const;

  private:
    // Why a wait for the main window was in vain, as far as the outside can see.
    std::string no_main_window_report();

    const XSession& x_;
    XDesktop desktop_;
    const TempProgramDir& directory_;
    std::filesystem::path program_;
    std::filesystem::path program_directory_;
    std::vector<std::string> environment_;
    std::filesystem::path opened_log_;
    std::filesystem::path error_log_;
    std::unique_ptr<ChildProcess> process_;
    std::string window_;
};
