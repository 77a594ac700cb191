// The start routine: the command line, the GUI platform, the program directory, the exit routine,
// the main window and its created handler, then the message loop until the window is closed.

#include <signal.h>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/console_text.h"
#include "app/exit_routine_guard.h"
#include "app/fatal_error.h"
#include "app/frame_model_output.h"
#include "app/program_command_line.h"
#include "app/qt_render_setup.h"
#include "app/render_command.h"
#include "assets/prescaled/prescaled_built_in_pictures.h"
#include "frame/built_in_picture_decoding.h"
#include "frame/fonts.h"
#include "frame/frame_model.h"
#include "platform/codepage.h"
#include "platform/log.h"
#include "platform/program_directory.h"
#include "platform/qt_text.h"
#include "platform/write_error_text.h"
#include "ui/main_window.h"
#include "ui/qt_desktop.h"

namespace {

// Help, version and usage errors: answered on the terminal, with no display needed.
int answer_on_terminal(const ProgramCommandLine& command_line) {
    switch (command_line.action) {
        case ProgramCommandLine::Action::help:
            print_text(stdout, program_help_text());
            return kProgramCommandDone;
        case ProgramCommandLine::Action::version:
            print_version(stdout);
            return kProgramCommandDone;
        default:
            print_text(stderr, "orvanel: " + command_line.error + "\n用 orvanel --help 查看用法\n");
            return kProgramUsageError;
    }
}

// Relative names are taken from the folder the program was started in, before it moves to its
// program directory.
TextList absolute_paths(const std::vector<std::string>& files) {
    TextList paths;
    for (const std::string& file : files) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(file, error);
        paths.push_back(text_from_utf8(error ? file : absolute.string()));
    }
    return paths;
}

// A write past the file-size limit (ulimit -f) then fails like a write to a full disk and is told
// like one, instead of the signal's default ending the program and every unsaved caption with it.
void let_oversized_writes_fail() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    if (::sigaction(SIGXFSZ, &ignore, nullptr) != 0) {
        std::perror("orvanel: SIGXFSZ");  // only a write past that limit is then at risk
    }
}

}  // namespace

int main(int argc, char** argv) {
    let_oversized_writes_fail();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (is_render_command(arguments)) {
        QtRenderSetup qt(argv[0]);
        return run_render_command(std::span(arguments).subspan(1), [&qt] { return qt.start(); });
    }
    const ProgramCommandLine command_line = parse_program_command_line(arguments);
    if (command_line.action != ProgramCommandLine::Action::window) {
        return answer_on_terminal(command_line);
    }
    const TextList opened_files = absolute_paths(command_line.files);
    // The built-in pictures and the font configuration need nothing of Qt, so they are read
    // while Qt starts, which mostly waits for the display server.
    BuiltInPictureDecoding pictures(assets::prescaled_built_in_pictures());
    const std::jthread font_configuration = start_reading_font_configuration();
    // The arguments are the program's own, read above; Qt's options are not taken.
    int qt_argc = 1;
    QApplication qt_application(qt_argc, argv);
    // Wayland desktops find the window's icon and name through the desktop entry it names.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.tavrin.Orvanel"));
    QtDesktop desktop;
    const Result<Text> directory =
        choose_program_directory(text_from_qstring(QCoreApplication::applicationDirPath()));
    if (!directory) {
        log_line(LogCategory::app, "program directory: " + directory.failure().describe());
        show_fatal_error(desktop, "程序所在的文件夹不能写入，用户的数据文件夹也不能用：" +
                                      write_error_text(directory.failure().system_code));
        return kFatalExitStatus;
    }
    QDir::setCurrent(qstring_from_text(*directory));

    Application application(*directory, desktop, &current_date_time);
    ExitRoutineGuard exit_routine(application);

    FrameModel frame;
    std::unique_ptr<MainWindow> window;
    try {
        window = std::make_unique<MainWindow>(application, frame, std::move(pictures));
    } catch (const std::exception&) {
        show_fatal_error(desktop, "载入启动窗口失败");
        return kFatalExitStatus;
    }
    FrameModelOutput output(frame);
    application.attach(*window, output);
    if (const Done started = application.created(); !started) {
        show_fatal_error(desktop, started.failure().detail);
        return kFatalExitStatus;
    }
    if (!opened_files.empty()) {
        // Opened from the message loop, once the window has been drawn, as a drop would be.
        QTimer::singleShot(0, &qt_application, [&application, &opened_files] {
            application.files_opened(opened_files);
        });
    }
    return QApplication::exec();
}
