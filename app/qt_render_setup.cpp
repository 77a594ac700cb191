#include "app/qt_render_setup.h"

#include <QPalette>
#include <cstdio>
#include <string_view>

#include "app/render_command.h"
#include "frame/qt_values.h"

namespace {

// Qt's own notes (a missing runtime folder on a server, say) are not the command's business: its
// output is its file and its own messages. Critical messages still get through.
void quiet_qt_notes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const std::string_view category = context.category != nullptr ? context.category : "";
    if (category.starts_with("orvanel.")) {
        // The program's own log, which only a rule the user set turns on.
        std::fprintf(stderr, "%s: %s\n", context.category, message.toLocal8Bit().constData());
    } else if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}

}  // namespace

Rgb QtRenderSetup::start() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet_qt_notes);
    application_ = std::make_unique<QGuiApplication>(qt_argc_, &program_name_);
    if (const std::optional<Rgb> face = skinned_button_face()) {
        return *face;
    }
    return rgb_of(QGuiApplication::palette().color(QPalette::Button));
}
