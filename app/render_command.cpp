#include "app/render_command.h"

#include <cstdio>

#include "app/application.h"
#include "app/console_text.h"
#include "assets/skins/built_in_skins.h"
#include "render/render_run.h"
#include "skin_engine/skin_format.h"

bool is_render_command(std::span<const std::string> arguments) {
    return !arguments.empty() && arguments.front() == "render";
}

int run_render_command(std::span<const std::string> arguments,
                       const std::function<Rgb()>& prepare) {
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
    const Rgb background = prepare();
    return run_render(parsed.command, background, current_date_time(), stdout, stderr);
}

std::optional<Rgb> skinned_button_face() {
    const skin::ParseResult skin = skin::parse_skin(built_in_skin(kSkinInUse));
    if (!skin.theme) {
        return std::nullopt;
    }
    const skin::Rgba face = skin.theme->colour(skin::Colour::window);
    return Rgb{face.r, face.g, face.b};
}
