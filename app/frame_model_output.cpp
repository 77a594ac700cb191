#include "app/frame_model_output.h"

#include "library/save_frame.h"
#include "library/save_frame_as.h"
#include "render/clip_export.h"

void FrameModelOutput::save_and_show(Desktop& desktop, const Text& program_directory,
                                     const DateTime& now) {
    save_frame_and_show(frame_, desktop, program_directory, now);
}

void FrameModelOutput::save_as_chosen(Desktop& desktop, const DateTime& now) {
    ::save_frame_as_chosen(frame_, desktop, now);
}

void FrameModelOutput::export_clip_chosen(Desktop& desktop, const DateTime& now) {
    ::export_clip_chosen(frame_, desktop, now);
}
