#pragma once
// What the tests of sharing read back: the system clipboard's block of one format, and whether
// two pictures hold the same pixels.

#include <windows.h>

#include <algorithm>
#include <optional>

#include "pictures/pixels.h"
#include "ui/windows/global_memory.h"

// A copy of what the clipboard holds in `format`; nothing when it holds none or cannot be opened.
inline std::optional<ByteBlock> clipboard_block(UINT format) {
    if (!OpenClipboard(nullptr)) {
        return std::nullopt;
    }
    std::optional<ByteBlock> bytes = IsClipboardFormatAvailable(format)
                                         ? bytes_of_global(GetClipboardData(format))
                                         : std::nullopt;
    CloseClipboard();
    return bytes;
}

inline bool same_pixels(const Pixels& a, const Pixels& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y))) {
            return false;
        }
    }
    return true;
}
