#include "app/windows/gdi_frame_output.h"

#include "library/windows/gdi_frame_save.h"

namespace {

void tell_not_in_this_version(Desktop& desktop) {
    desktop.message_box("Windows 版只能用“保存”把画面存为 BMP 图片。", kInfoCaption,
                        MessageButtons::ok, MessageIcon::information);
}

}  // namespace

void GdiFrameOutput::save_and_show(Desktop& desktop, const Text& program_directory,
                                   const DateTime& now) {
    save_gdi_frame_and_show(frame_.captions(), frame_.pictures(), frame_.background(), desktop,
                            program_directory, now);
}

void GdiFrameOutput::save_as_chosen(Desktop& desktop, const DateTime&) {
    tell_not_in_this_version(desktop);
}

void GdiFrameOutput::export_clip_chosen(Desktop& desktop, const DateTime&) {
    tell_not_in_this_version(desktop);
}
