#include "platform/drag_files.h"

#include <cstdint>
#include <string>
#include <system_error>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

// The standard library reads a path of char8_t as UTF-8 on every system; a plain char path would
// be read in the C library's code page on Windows.
fs::path file_system_path(const Text& path) {
    const std::string utf8 = utf8_from_text(path);
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

void remove_old_drag_files(const Text& folder, fs::file_time_type now,
                           std::chrono::seconds lifetime) {
    std::error_code error;
    for (fs::directory_iterator entry(file_system_path(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code entry_error;
        if (!entry->is_regular_file(entry_error)) {
            continue;
        }
        const fs::file_time_type written = entry->last_write_time(entry_error);
        if (!entry_error && now - written > lifetime) {
            fs::remove(entry->path(), entry_error);  // one that will not go is tried next time
        }
    }
}

std::optional<Text> write_drag_file(const Text& folder, const Text& stem, const Text& extension,
                                    ByteView bytes) {
    std::error_code error;
    fs::create_directories(file_system_path(folder), error);
    if (error || !is_directory(folder)) {
        return std::nullopt;
    }
    remove_old_drag_files(folder, fs::file_time_type::clock::now(), kDragFileLifetime);
    const Text base = folder + "/" + stem;
    Text path = base + "." + extension;
    for (std::int32_t copy = 2; path_exists(path); ++copy) {
        path = base + "(" + std::to_string(copy) + ")." + extension;
    }
    if (const Done written = write_file_atomically(path, bytes); !written) {
        log_line(LogCategory::platform, "drag: " + written.failure().describe());
        return std::nullopt;
    }
    return path;
}
