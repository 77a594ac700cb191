#pragma once
// "保存": the frame as the window shows it (composed from the frame model), written as a 24-bit BMP
// into the folder 保存图片 next to the program under a date-and-time name ending in ".jpg", then
// opened with the desktop's default handler.

#include <optional>

#include "frame/frame_model.h"
#include "library/save_failure.h"
#include "platform/desktop.h"
#include "text/date_time.h"
#include "text/text.h"

inline constexpr const char* kSaveFolderName = "保存图片";
inline constexpr const char* kSavedMessage = "已经以时间为名，保存在了软件目录下了";
inline constexpr const char* kSaveFailedCaption = "保存失败";
// Why a save failed when the frame itself could not be had.
inline constexpr const char* kFrameNotComposedReason = "无法取得画面";

Text save_folder(const Text& program_directory);

// The names a save at `now` may take: copy 1 is the date-time text plus ".jpg", copies 2, 3, …
// (saves earlier in the same second) "<text>(2).jpg", "<text>(3).jpg", ...; a save takes the
// first that is free.
Text saved_frame_path(const Text& program_directory, const DateTime& now, int copy);

// The frame as a BMP file; empty when it could not be encoded.
ByteBlock frame_as_bmp(const FrameModel& frame);

struct SaveOutcome {
    Text path;
    std::optional<SaveFailure> failure;
};

// Composes the frame, then writes it under the first free `saved_frame_path`, claimed atomically.
SaveOutcome save_frame(const FrameModel& frame, const Text& program_directory, const DateTime& now);

// The clicked handler of "保存": saves, then tells the user and opens the file, or, when the
// save failed, says which file could not be written and why and opens nothing.
void save_frame_and_show(const FrameModel& frame, Desktop& desktop, const Text& program_directory,
                         const DateTime& now);

// The message of a failed save.
Text save_failure_message(const SaveFailure& failure);
