/*
 * Maps a path's lowercased extension to one of the three clip formats, or to nothing: "A.WebP"
 * gives webp and "a.png" gives nothing.
 */
#include "render/clip_format.h"

#include "render/file_extension.h"

std::optional<ClipFormat> clip_format_for(std::string_view path) {
    const Text extension = lower_extension_of(path);
    if (extension == "mp4") {
        return ClipFormat::mp4;
    }
    if (extension == "gif") {
        return ClipFormat::gif;
    }
    if (extension == "webp") {
        return ClipFormat::webp;
    }
    return std::nullopt;
}
