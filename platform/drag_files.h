#pragma once
// Files written for a drag out of the program. A receiver that takes files (a file manager, an
// upload field) needs a real file, and some read it only long after the drop (a form sent
// minutes later), so the file outlives the drag. They live in the user's cache folder, never
// among the user's own pictures, and each new drag removes those older than a day.

#include <chrono>
#include <filesystem>
#include <optional>

#include "text/text.h"

inline constexpr std::chrono::hours kDragFileLifetime{24};
// The drag files' folder inside the user's cache folder.
inline constexpr const char* kDragFileSubfolder = "/orvanel/拖出的画面";

#ifdef _WIN32
// "<local_app_data>/orvanel/拖出的画面"; empty when `local_app_data` is.
Text drag_file_folder(const Text& local_app_data);
#else
// "<cache>/orvanel/拖出的画面", where <cache> is `xdg_cache_home` when it is an absolute path,
// else "<home>/.cache"; empty when neither gives one. Either argument may be null (unset).
Text drag_file_folder(const char* xdg_cache_home, const char* home);
#endif

// The same for this process's environment (on Windows: the user's local application data, the
// cache folder of Windows programs).
Text drag_file_folder();

// Removes the plain files of `folder` last written more than `lifetime` before `now`; folders
// and younger files stay.
void remove_old_drag_files(const Text& folder, std::filesystem::file_time_type now,
                           std::chrono::seconds lifetime);

// Makes `folder` (and what lies above it) when needed, clears out old files, then writes `bytes`
// atomically as "<stem>.<extension>", or, when that name is taken, as the first free
// "<stem>(2).<extension>", "<stem>(3).<extension>", ... The path written, or nothing when the
// file could not be written.
std::optional<Text> write_drag_file(const Text& folder, const Text& stem, const Text& extension,
                                    ByteView bytes);
