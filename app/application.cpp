#include "app/application.h"

#include "app/addresses.h"
#include "editor/date_fill.h"
#include "editor/overlay.h"
#include "editor/picture_in_picture.h"
#include "frame/control_table.h"
#include "library/default_pictures.h"
#include "library/drop_import.h"
#include "library/paste_import.h"
#include "library/unfinished_writes.h"
#include "platform/log.h"

Application::Application(Text program_directory, Desktop& desktop, Clock clock,
                         UpdateCheckOptions update_check)
    : program_directory_(std::move(program_directory)),
      desktop_(desktop),
      clock_(std::move(clock)),
      update_check_(program_directory_, kWindowCaption, desktop_, clock_, std::move(update_check)) {
}

Done Application::created() {
    if (Done skinned = skin_attacher_.apply(program_directory_, kSkinInUse); !skinned) {
        log_line(LogCategory::app, "start-up: stopped, " + skinned.failure().detail);
        return skinned;
    }
    // The frame's captions follow the editors before the first paint, so the first frame the
    // user sees is already the right one and is composed once.
    refresh_overlay(controls());
    // The window shows as soon as it is skinned, so the user never sees it unskinned and never
    // waits for the network to see it at all.
    window().show_and_paint();
    remove_unfinished_writes_of_program(program_directory_);
    // The offer comes when the page does; the window does not wait for it.
    update_check_.start();
    window().register_drop_target();
    return {};
}

void Application::exit_routine() {
    state_.dropped_picture_path.clear();
}

void Application::clicked(Control control) {
    switch (control) {
        case Control::按钮现在:
            fill_date_from_clock(controls(), clock_);
            break;
        case Control::按钮下一张:
            show_next_default_picture(controls(), desktop_, program_directory_,
                                      state_.current_picture_index);
            break;
        case Control::按钮上一张:
            show_previous_default_picture(controls(), desktop_, program_directory_,
                                          state_.current_picture_index);
            break;
        case Control::按钮2:
            frame_->save_and_show(desktop_, program_directory_, clock_());
            break;
        case Control::选择框图中图:
            switch_picture_in_picture(controls(), state_.dropped_picture_path);
            break;
        default:
            break;
    }
}

void Application::content_changed(Control control) {
    if (is_caption_editor(control)) {
        refresh_overlay(controls());
    }
}

void Application::left_button_pressed(Control control) {
    if (control == Control::图片框3) {
        desktop_.open_with_default_handler(contact_page_address);
    }
}

void Application::files_dropped(const TextList& paths) {
    import_dropped_files(controls(), desktop_, program_directory_, paths,
                         state_.dropped_picture_path);
}

void Application::files_opened(const TextList& paths) {
    import_opened_files(controls(), desktop_, program_directory_, paths,
                        state_.dropped_picture_path);
}

void Application::picture_pasted(const ClipboardPicture& clipboard) {
    paste_picture(controls(), desktop_, program_directory_, clipboard, state_.dropped_picture_path);
}

void Application::save_as_requested() {
    frame_->save_as_chosen(desktop_, clock_());
}

void Application::export_clip_requested() {
    frame_->export_clip_chosen(desktop_, clock_());
}
