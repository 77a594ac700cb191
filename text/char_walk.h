#pragma once
// Stepping over the characters of a Text. A byte of 0x80 or above starts a two-byte character
// with the byte after it. A GB18030 four-byte character (lead, digit, lead, digit) is taken as
// one step of four bytes, so that no search can start at its second half and pair it with the
// first half of the character after it.

#include <algorithm>
#include <cstddef>

#include "text/text.h"

inline unsigned char byte_at(const Text& text, std::size_t at) {
    return static_cast<unsigned char>(text[at]);
}

// The number of bytes of the character starting at `at` (1, 2 or 4), never past the end.
inline std::size_t char_width(const Text& text, std::size_t at) {
    const auto is_lead = [](unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; };
    const auto is_digit = [](unsigned char byte) { return byte >= 0x30 && byte <= 0x39; };
    const unsigned char lead = byte_at(text, at);
    if (lead < 0x80) {
        return 1;
    }
    const std::size_t left = text.size() - at;
    if (left >= 4 && is_lead(lead) && is_digit(byte_at(text, at + 1)) &&
        is_lead(byte_at(text, at + 2)) && is_digit(byte_at(text, at + 3))) {
        return 4;
    }
    return std::min<std::size_t>(2, left);
}
