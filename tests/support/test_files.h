#pragma once
// Files the tests write and read back: bytes in, bytes out, and the names in a folder.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

void write_bytes(const std::filesystem::path& path, ByteView bytes);
void write_bytes(const std::filesystem::path& path, std::string_view bytes);
ByteBlock read_bytes(const std::filesystem::path& path);
// The same bytes as a string, for comparing with literals; empty when the file is missing.
std::string content_of(const std::filesystem::path& path);
// The names in a folder, sorted; empty when it is missing.
std::vector<std::string> names_in(const std::filesystem::path& folder);
// UTF-8 bytes of a u8 literal, as names_in gives names and X gives window titles.
inline std::string utf8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}
