#pragma once
// Numbers written into a file's bytes in place, for fixtures that rewrite a header field.

#include <cstddef>
#include <cstdint>

#include "text/text.h"

// Writes the low `byte_count` bytes of `value` at `at`, least significant first.
inline void put_little_endian(ByteBlock& bytes, std::size_t at, std::uint32_t value,
                              int byte_count) {
    for (int i = 0; i < byte_count; ++i) {
        bytes.at(at + std::size_t(i)) = std::uint8_t(value >> (8 * i));
    }
}
