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
// Whether a file manager hides `name` (UTF-8) in the folder: a line of its ".hidden" file says
// exactly the name, a CR before the line break allowed.
bool listed_as_hidden(const std::filesystem::path& folder, std::string_view name);
// The names in a folder, sorted; empty when it is missing.
std::vector<std::string> names_in(const std::filesystem::path& folder);
// UTF-8 bytes of a u8 literal, as names_in gives names and X gives window titles.
inline std::string utf8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}
