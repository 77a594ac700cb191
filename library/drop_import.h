#pragma once
// Files dropped on the window: in normal mode each becomes the base picture and is filed into
// the default picture folder under the next free number; in picture-in-picture mode it becomes
// the inset. A drop of several files is handled file by file in the order given, so every
// readable file is filed and the last one is what the frame shows.

#include <cstdint>
#include <optional>

#include "frame/controls.h"
#include "platform/files.h"
#include "text/text.h"

// The number a new file in the default picture folder gets: one more than the folder's file
// count, or the next number after it when that one is taken (a gap left by a deleted file).
std::int32_t next_free_picture_number(const Text& program_directory);

// Files the dropped file into the default picture folder, streaming its bytes from its start; the
// number it was filed under, or nothing when the file is empty or unreadable or the folder is
// missing.
std::optional<std::int32_t> file_dropped_picture(const Text& program_directory,
                                                 const ReadableFile& file);

// The got-files handler. `dropped_picture_path` ends as the last path of the drop.
void import_dropped_files(Controls& controls, const Text& program_directory, const TextList& paths,
                          Text& dropped_picture_path);
