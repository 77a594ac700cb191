#pragma once
// Eight-bit channel arithmetic shared by the decoders.

#include <cstddef>
#include <cstdint>

// a × b / 255, rounded to nearest, exact for all 8-bit inputs.
inline std::uint8_t times_over_255(unsigned a, unsigned b) {
    const unsigned product = a * b + 128;
    return static_cast<std::uint8_t>((product + (product >> 8)) >> 8);
}

// Multiplies the colour of `width` RGBA pixels by their alpha in place, as the area scaler's
// premultiplied layout wants them.
inline void premultiply_rgba_row(std::uint8_t* rgba, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x, rgba += 4) {
        const unsigned alpha = rgba[3];
        if (alpha != 255) {
            rgba[0] = times_over_255(rgba[0], alpha);
            rgba[1] = times_over_255(rgba[1], alpha);
            rgba[2] = times_over_255(rgba[2], alpha);
        }
    }
}
