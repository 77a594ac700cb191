#pragma once
// Numbers stored least significant byte first, as the headers of BMP and icon files keep them.

#include <cstddef>
#include <cstdint>

#include "text/text.h"

// The `width`-byte number (1 to 4) at `at`, which the caller has checked lies inside `bytes`.
inline std::uint32_t little_endian(ByteView bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= std::uint32_t(bytes[at + i]) << (8 * i);
    }
    return value;
}
