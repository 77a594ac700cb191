#pragma once
// A table row for a place that cannot take a write: a full disk (a file-size limit, see
// file_size_limit.h) or a folder without write permission, and the reason the user is told.

#include <cstddef>
#include <ostream>

struct UnwritableCase {
    const char* name;
    std::size_t file_size_limit;  // 0: none
    bool read_only;
    const char* reason;
    friend void PrintTo(const UnwritableCase& row, std::ostream* out) { *out << row.name; }
};
