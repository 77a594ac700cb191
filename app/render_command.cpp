#include "app/render_command.h"

#include <QGuiApplication>
#include <QPalette>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "app/console_text.h"
#include "assets/skins/built_in_skins.h"
#include "render/render_run.h"
#include "skin_engine/skin_format.h"

namespace {

// What the skinned window's button face is: the colour empty and transparent parts of the frame
// show, so a rendered frame matches the window's "保存" to the byte.
QColor skinned_button_face() {
    const skin::ParseResult skin = skin::parse_skin(built_in_skin(kSkinInUse));
    if (!skin.theme) {
        return QGuiApplication::palette().color(QPalette::Button);
    }
    const skin::Rgba face = skin.theme->colour(skin::Colour::window);
    return QColor(face.r, face.g, face.b, face.a);
}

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

bool is_render_command(int argc, char** argv) {
    return argc > 1 && std::string_view(argv[1]) == "render";
}

int run_render_command(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    const ParsedCommandLine parsed = parse_render_command_line(arguments);
    switch (parsed.action) {
        case ParsedCommandLine::Action::help:
            print_text(stdout, render_help_text());
            return kRenderSucceeded;
        case ParsedCommandLine::Action::version:
            print_version(stdout);
            return kRenderSucceeded;
        case ParsedCommandLine::Action::usage_error:
            print_text(stderr,
                       "orvanel render: " + parsed.error + "\n用 orvanel render --help 查看用法\n");
            return kRenderUsageError;
        case ParsedCommandLine::Action::render:
            break;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet_qt_notes);
    int qt_argc = 1;
    QGuiApplication qt_application(qt_argc, argv);
    return run_render(parsed.command, skinned_button_face(), current_date_time(), stdout, stderr);
}
