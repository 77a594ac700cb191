#pragma once
// The files a news clip is written as, told by the name's extension.

#include <optional>
#include <string_view>

enum class ClipFormat { mp4, gif, webp };

// By the extension in any case (.mp4, .gif, .webp); nothing for any other name.
std::optional<ClipFormat> clip_format_for(std::string_view path);
