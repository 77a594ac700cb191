#pragma once
// "保存" of the frame model: the frame as the window shows it (composed from the frame model),
// written as a 24-bit BMP by the saved-frame file rules (library/saved_frame_file.h).

#include "frame/frame_model.h"
#include "library/saved_frame_file.h"

// The frame as a BMP file; empty when it could not be encoded.
ByteBlock frame_as_bmp(const FrameModel& frame);

// Composes the frame, then writes it under the first free `saved_frame_path`, claimed atomically.
SaveOutcome save_frame(const FrameModel& frame, const Text& program_directory, const DateTime& now);

// The clicked handler of "保存": saves, then tells the user and opens the file, or, when the
// save failed, says which file could not be written and why and opens nothing.
void save_frame_and_show(const FrameModel& frame, Desktop& desktop, const Text& program_directory,
                         const DateTime& now);
