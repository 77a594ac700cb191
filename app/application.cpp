#include "app/application.h"

#include "app/addresses.h"
#include "editor/date_fill.h"
#include "editor/overlay.h"

Application::Application(Text program_directory, Desktop& desktop, Clock clock)
    : program_directory_(std::move(program_directory)),
      desktop_(desktop),
      clock_(std::move(clock)) {}

std::optional<Text> Application::created() {
    // The window shows as soon as it can be drawn in its final look; the slower steps that
    // follow run with the window already on screen.
    window().show_and_paint();
    window().register_drop_target();
    refresh_overlay(window());
    return std::nullopt;
}

void Application::exit_routine() {
    state_.dropped_picture_path.clear();
}

void Application::clicked(Control control) {
    switch (control) {
        case Control::按钮现在:
            fill_date_from_clock(window(), clock_);
            break;
        default:
            break;
    }
}

void Application::content_changed(Control control) {
    if (is_caption_editor(control)) {
        refresh_overlay(window());
    }
}

void Application::left_button_pressed(Control control) {
    if (control == Control::图片框3) {
        desktop_.open_with_default_handler(contact_page_address);
    }
}

void Application::files_dropped(const TextList&) {}
