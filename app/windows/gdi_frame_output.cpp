#include "app/windows/gdi_frame_output.h"

#include "library/windows/gdi_frame_save.h"
#include "render/clip_export.h"

void GdiFrameOutput::save_and_show(Desktop& desktop, const Text& program_directory,
                                   const DateTime& now) {
    save_gdi_frame_and_show(frame_.captions(), frame_.pictures(), frame_.background(), desktop,
                            program_directory, now);
}

void GdiFrameOutput::save_as_chosen(Desktop& desktop, const DateTime& now) {
    save_gdi_frame_as_chosen(frame_.captions(), frame_.pictures(), frame_.background(), desktop,
                             now);
}

void GdiFrameOutput::export_clip_chosen(Desktop& desktop, const DateTime& now) {
    ::export_clip_chosen(frame_, desktop, now);
}
