#pragma once
// Files dropped on the window: in normal mode each becomes the base picture and is filed into
// the default picture folder under the next free number; in picture-in-picture mode it becomes
// the inset. A drop of several files is handled file by file in the order given, so every
// readable file is filed and the last one is what the frame shows.

#include <cstdint>
#include <optional>

#include "frame/controls.h"
#include "library/save_failure.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "text/text.h"

inline constexpr const char* kDropFailedCaption = "存入失败";

// The number a new file in the default picture folder gets: one more than the folder's file
// count, or the next number after it when that one is taken (a gap left by a deleted file).
std::int32_t next_free_picture_number(const Text& program_directory);

// A dropped file filed into the default picture folder: the number it took, or, when the folder
// could not take it, the file it was meant for and why. Neither when there was nothing to file:
// the dropped file is empty, unreadable or no regular file, or the folder does not exist yet.
struct FiledPicture {
    std::optional<std::int32_t> number;
    std::optional<SaveFailure> failure;
};

// Files the dropped file into the default picture folder under the next free number, streaming
// its bytes from its start.
FiledPicture file_dropped_picture(const Text& program_directory, const ReadableFile& file);

// The got-files handler. `dropped_picture_path` ends as the last path of the drop. Files the
// folder could not take are told in one box for the whole drop.
void import_dropped_files(Controls& controls, Desktop& desktop, const Text& program_directory,
                          const TextList& paths, Text& dropped_picture_path);

// Files the program was started with (a desktop's "Open with"): one drop of them all, except that
// the first is what the frame shows, as the file a user picks first is the one meant.
void import_opened_files(Controls& controls, Desktop& desktop, const Text& program_directory,
                         const TextList& paths, Text& dropped_picture_path);
