// The start routine: the GUI platform, the exit routine, the main window and its created
// handler, then the message loop until the window is closed.

#include <signal.h>
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/application.h"
#include "app/fatal_error.h"
#include "app/render_command.h"
#include "assets/prescaled/prescaled_built_in_pictures.h"
#include "frame/built_in_picture_decoding.h"
#include "frame/fonts.h"
#include "frame/frame_model.h"
#include "platform/qt_text.h"
#include "ui/main_window.h"
#include "ui/qt_desktop.h"

namespace {

// Runs the exit routine once on every way out of main: the normal end and a fatal start-up.
class ExitRoutineGuard {
  public:
    explicit ExitRoutineGuard(Application& application) : application_(application) {}
    ~ExitRoutineGuard() { application_.exit_routine(); }
    ExitRoutineGuard(const ExitRoutineGuard&) = delete;
    ExitRoutineGuard& operator=(const ExitRoutineGuard&) = delete;

  private:
    Application& application_;
};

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
    if (is_render_command(argc, argv)) {
        return run_render_command(argc, argv);
    }
    // The built-in pictures and the font configuration need nothing of Qt, so they are read
    // while Qt starts, which mostly waits for the display server.
    BuiltInPictureDecoding pictures(assets::prescaled_built_in_pictures());
    const std::jthread font_configuration = start_reading_font_configuration();
    QApplication qt_application(argc, argv);
    const QString directory = QCoreApplication::applicationDirPath();
    QDir::setCurrent(directory);

    QtDesktop desktop;
    Application application(text_from_qstring(directory), desktop, &current_date_time);
    ExitRoutineGuard exit_routine(application);

    FrameModel frame;
    std::unique_ptr<MainWindow> window;
    try {
        window = std::make_unique<MainWindow>(application, frame, std::move(pictures));
    } catch (const std::exception&) {
        show_fatal_error(desktop, "载入启动窗口失败");
        return kFatalExitStatus;
    }
    application.attach(*window, frame);
    if (const auto fatal = application.created()) {
        show_fatal_error(desktop, *fatal);
        return kFatalExitStatus;
    }
    return QApplication::exec();
}
