#pragma once
// "另存为…" of the frame model: the frame "保存" would write, as a real PNG, JPEG or WebP file
// wherever the user chooses in the desktop's save dialog (library/save_as_choice.h). "保存" itself
// stays as it is.

#include "frame/frame_model.h"
#include "library/save_as_choice.h"
#include "library/save_frame.h"
#include "pictures/picture_encoding.h"
#include "platform/desktop.h"
#include "text/date_time.h"

// The handler of "另存为…": asks for the file, composes the frame and writes it, and tells the
// user only when it failed, as "保存" tells its failures.
void save_frame_as_chosen(const FrameModel& frame, Desktop& desktop, const DateTime& now);
