/*
 * Runs the real program as a child process and drives it from outside. The constructors fix where
 * the executable and its files live and put a recording xdg-open into the test's test-bin folder.
 * start() builds the environment and command line and clears the cached window id. main_window()
 * finds and caches that id again, and window_origin(), click() and frame_on_screen() read the
 * cached id, so they need main_window() called after each start. kill() sends SIGKILL only while
 * the child is still unreaped.
 */
#include "e2e/program_under_test.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "assets/builtin_pictures.h"
#include "support/declined_update_check.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

// The copy is named orvanel inside the test directory, which serves as the program directory, and
// no environment is added.
ProgramUnderTest::ProgramUnderTest(const XSession& x, const TempProgramDir& directory)
    : ProgramUnderTest(x, directory, {directory.path() / "orvanel", directory.path(), {}}) {
    // A second copy of the program in the same directory runs the same file.
    fs::copy_file(ORVANEL_PROGRAM_PATH, program_, fs::copy_options::skip_existing);
}

ProgramUnderTest::ProgramUnderTest(const XSession& x, const TempProgramDir& directory,
                                   InstalledProgram installed)
    : x_(x),
      desktop_(x),
      directory_(directory),
      program_(std::move(installed.executable)),
      program_directory_(std::move(installed.program_directory)),
      environment_(std::move(installed.environment)) {
    // The desktop's default handler is a stand-in that only records what it was asked to open.
    const fs::path bin = directory.path() / "test-bin";
    fs::create_directory(bin);
    opened_log_ = bin / "opened.log";
    // The script appends its first argument to opened.log, one line per call, and opened() reads
    // that file back whole.
    std::ofstream(bin / "xdg-open")
        << "#!/bin/sh\necho \"$1\" >> '" << opened_log_.string() << "'\n";
    // Adding owner_all makes the script executable, so the program's lookup of xdg-open on PATH
    // can run it.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all, fs::perm_options::add);
}

fs::path ProgramUnderTest::seed_library() const {
    const fs::path library = program_directory_ / u8"默认主图";
    fs::create_directory(library);
    const std::span<const std::uint8_t> seed[] = {
        assets::default_picture_1(), assets::default_picture_2(), assets::default_picture_3(),
        assets::default_picture_4(), assets::default_picture_5(), assets::default_picture_6()};
    for (std::size_t i = 0; i < std::size(seed); ++i) {
        write_bytes(library / (std::to_string(i + 1) + ".jpg"), seed[i]);
    }
    return library;
}

void ProgramUnderTest::skip_update_check_today() {
    write_declined_update_check(program_directory_);
}

void ProgramUnderTest::start(const std::vector<std::string>& arguments,
                             const fs::path& working_folder) {
    // The X session's variables come first, then the assignments from add_environment(), then PATH
    // and XDG_CACHE_HOME.
    std::vector<std::string> environment = x_.environment();
    environment.insert(environment.end(), environment_.begin(), environment_.end());
    const char* path = std::getenv("PATH");
    // test-bin goes ahead of the caller's PATH so the recording xdg-open is found first; with PATH
    // unset, /usr/bin:/bin follows it.
    environment.push_back("PATH=" + (directory_.path() / "test-bin").string() + ":" +
                          (path != nullptr ? path : "/usr/bin:/bin"));
    // The user's cache folder, where a drag out of the frame leaves its file, is the test's own.
    environment.push_back("XDG_CACHE_HOME=" + cache_folder().string());
    std::vector<std::string> argv;
    if (::geteuid() == 0) {
        argv = {"setpriv", "--bounding-set=-dac_override,-dac_read_search,-fowner"};
    }
    // The prefixes chain: for root with a working folder the command is setpriv …, then env
    // --chdir=<folder>, then the program and its arguments.
    if (!working_folder.empty()) {
        argv.insert(argv.end(), {"env", "--chdir=" + working_folder.string()});
    }
    argv.push_back(program_.string());
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Standard error is sent to the log file only after keep_error_output(); otherwise it is left
    // to the child process's default.
    process_ = std::make_unique<ChildProcess>(
        argv, environment, std::nullopt,
        error_log_.empty() ? std::nullopt : std::optional<std::string>(error_log_.string()));
    // Clearing the id makes the next main_window() look for the new process's window instead of
    // returning the old one.
    window_.clear();
}

std::string ProgramUnderTest::error_output() const {
    return error_log_.empty() || !fs::exists(error_log_) ? std::string() : content_of(error_log_);
}

void ProgramUnderTest::kill() {
    if (!process_->running()) {
        return;  // reaped already: its number may be another process's by now
    }
    ::kill(process_->pid(), SIGKILL);
    // Waiting reaps the child, so running() is false afterwards and a second kill() returns early.
    process_->wait_for_exit(std::chrono::seconds(10));
}

const std::string& ProgramUnderTest::main_window() {
    if (window_.empty()) {
        // The window is looked up by the title Orvanel for up to 30 seconds; an empty result means
        // none appeared.
        window_ = desktop_.find_window("Orvanel", std::chrono::seconds(30));
        if (window_.empty()) {
            throw std::runtime_error(no_main_window_report());
        }
    }
    return window_;
}

std::string ProgramUnderTest::no_main_window_report() {
    // A zero timeout only polls: a status means the child has already exited.
    if (const auto status = process_->wait_for_exit(std::chrono::milliseconds(0))) {
        return "the program ended with status " + std::to_string(*status) +
               " before its main window appeared";
    }
    std::string report =
        "the main window did not appear; the program runs on. Its threads wait in:";
    // Each thread's name and wait channel are read from /proc. The error_code overload yields no
    // entries instead of throwing if the process is gone.
    const fs::path tasks = fs::path("/proc") / std::to_string(process_->pid()) / "task";
    std::error_code error;
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        std::string name;
        std::string waits_in;
        std::getline(std::ifstream(task.path() / "comm"), name);
        std::getline(std::ifstream(task.path() / "wchan"), waits_in);
        report += " " + name + " (" + waits_in + ")";
    }
    report += ". Windows shown:";
    const std::vector<std::string> shown = desktop_.visible_window_names();
    for (const std::string& name : shown) {
        report += " \"" + name + "\"";
    }
    if (shown.empty()) {
        report += " none";
    }
    // Where a debugger is at hand, every thread's stack goes to the test's output beside this.
    try {
        std::fprintf(stderr, "%s\n",
                     run_command({"gdb", "-batch", "-p", std::to_string(process_->pid()), "-ex",
                                  "thread apply all bt"})
                         .c_str());
    } catch (const std::runtime_error&) {
        // No debugger here, or it could not attach: the report above stands alone.
    }
    return report;
}

void ProgramUnderTest::start_offline_and_wait_for_main_window() {
    skip_update_check_today();
    start();
    main_window();
}

void ProgramUnderTest::close_main_window() {
    run_command({ORVANEL_CLOSE_WINDOW_PATH, main_window()}, x_.environment());
}

std::optional<int> ProgramUnderTest::wait_for_exit(std::chrono::milliseconds timeout) {
    return process_->wait_for_exit(timeout);
}

std::pair<int, int> ProgramUnderTest::window_origin() const {
    // This reads window_ as cached; it is empty until main_window() has run since the last start.
    const ScreenRect rect = desktop_.geometry(window_);
    return {rect.x, rect.y};
}

void ProgramUnderTest::click(Control control) {
    const Geometry rect = window_rect_of(control);
    // Integer halves pick the centre: a control at x 100 with width 51 is clicked at window x 125.
    click_at(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

void ProgramUnderTest::click_at(int window_x, int window_y, int button) {
    const auto [x, y] = window_origin();
    desktop_.click_at(x + window_x, y + window_y, button);
}

void ProgramUnderTest::type(const std::string& utf8) {
    desktop_.xdotool({"type", "--delay", "30", utf8});
}

QImage ProgramUnderTest::screenshot() const {
    const fs::path file = directory_.path() / "screen.png";
    run_command({ORVANEL_SCREEN_GRAB_PATH, file.string()}, x_.environment());
    QImage image(QString::fromStdString(file.string()));
    if (image.isNull()) {
        throw std::runtime_error("no screenshot");
    }
    // Converting to RGB32 gives the crops and pixel comparisons one format, whatever the grab tool
    // wrote.
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage ProgramUnderTest::frame_on_screen() const {
    const auto [x, y] = window_origin();
    // The window origin plus (15, 30) is the frame's top-left on the screen.
    return screenshot().copy(x + 15, y + 30, 600, 433);
}

std::string ProgramUnderTest::opened() const {
    std::ifstream log(opened_log_);
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
}
