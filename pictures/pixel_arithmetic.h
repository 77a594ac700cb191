#pragma once
// Eight-bit channel arithmetic shared by the decoders.

#include <cstdint>

// a × b / 255, rounded to nearest, exact for all 8-bit inputs.
inline std::uint8_t times_over_255(unsigned a, unsigned b) {
    const unsigned product = a * b + 128;
    return static_cast<std::uint8_t>((product + (product >> 8)) >> 8);
}
