/*
 * Thin helpers over fstream and filesystem for writing, reading and listing test files, with
 * missing files read as empty.
 */
#include "support/test_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

bool listed_as_hidden(const fs::path& folder, std::string_view name) {
    // A missing .hidden file fails to open, so the loop never runs and the answer is false.
    std::ifstream list(folder / ".hidden", std::ios::binary);
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == name) {
            return true;
        }
    }
    return false;
}

void write_bytes(const fs::path& path, ByteView bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The write is checked only after it has been attempted, so a short or failed write throws.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void write_bytes(const fs::path& path, std::string_view bytes) {
    write_bytes(path, ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

ByteBlock read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file leaves the stream failed, which gives an empty block.
    return ByteBlock(std::istreambuf_iterator<char>(in), {});
}

std::string content_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing, and the names are
    // sorted so that comparisons do not depend on listing order.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::u8string name = it->path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}
