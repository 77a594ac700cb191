// The start routine: the GUI platform, the exit routine, the main window and its created
// handler, then the message loop until the window is closed.

#include <QApplication>
#include <QDir>
#include <exception>
#include <memory>

#include "app/application.h"
#include "app/fatal_error.h"
#include "assets/prescaled/prescaled_built_in_pictures.h"
#include "platform/built_in_picture_decoding.h"
#include "platform/fonts.h"
#include "platform/main_window.h"
#include "platform/qt_desktop.h"
#include "platform/qt_text.h"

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

}  // namespace

int main(int argc, char** argv) {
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

    std::unique_ptr<MainWindow> window;
    try {
        window = std::make_unique<MainWindow>(application, std::move(pictures));
    } catch (const std::exception&) {
        show_fatal_error(desktop, "载入启动窗口失败");
        return kFatalExitStatus;
    }
    application.attach(*window);
    if (const auto fatal = application.created()) {
        show_fatal_error(desktop, *fatal);
        return kFatalExitStatus;
    }
    return QApplication::exec();
}
