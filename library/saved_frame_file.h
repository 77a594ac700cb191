#pragma once
// "保存" after the frame is composed: its BMP bytes written into the folder 保存图片 next to the
// program under a date-and-time name ending in ".jpg", then the user told and the file opened with
// the desktop's default handler. The same on every system; only composing the frame is each
// system's own.

#include <optional>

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

struct SaveOutcome {
    Text path;
    std::optional<SaveFailure> failure;
};

// Writes the frame's BMP bytes under the first free `saved_frame_path`, claimed atomically; empty
// bytes (a frame that could not be composed) fail the save.
SaveOutcome save_frame_file(ByteView bmp, const Text& program_directory, const DateTime& now);

// Tells the user how the save went and opens the saved file, or says which file could not be
// written and why and opens nothing.
void show_save_outcome(const SaveOutcome& outcome, Desktop& desktop);

// The message of a failed save.
Text save_failure_message(const SaveFailure& failure);
