#pragma once
// Numbers in file headers, read and written in the byte order each format fixes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/text.h"

inline std::uint32_t big_endian_at(ByteView bytes, std::size_t at, int byte_count) {
    std::uint32_t value = 0;
    for (int i = 0; i < byte_count; ++i) {
        value = (value << 8) | bytes[at + std::size_t(i)];
    }
    return value;
}

inline std::uint32_t little_endian_at(ByteView bytes, std::size_t at, int byte_count) {
    std::uint32_t value = 0;
    for (int i = byte_count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + std::size_t(i)];
    }
    return value;
}

inline void append_big_endian(std::uint32_t value, int byte_count, ByteBlock& bytes) {
    for (int i = byte_count - 1; i >= 0; --i) {
        bytes.push_back(std::uint8_t(value >> (8 * i)));
    }
}

inline void append_little_endian(std::uint32_t value, int byte_count, ByteBlock& bytes) {
    for (int i = 0; i < byte_count; ++i) {
        bytes.push_back(std::uint8_t(value >> (8 * i)));
    }
}

inline void append_text(std::string_view text, ByteBlock& bytes) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}
