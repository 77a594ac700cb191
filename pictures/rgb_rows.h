#pragma once
// Opaque pixels as the encoders take them: a row of 0xAARRGGBB (alpha ignored) packed as red,
// green, blue bytes.

#include <cstdint>

#include "pictures/pixel_view.h"

// Whether an encoder that writes colour alone can take the picture: pixels there, sides
// positive, and no transparency to lose.
inline bool encodable_opaque(const PixelView& picture) {
    return picture.pixels != nullptr && picture.width > 0 && picture.height > 0 &&
           !picture.premultiplied_alpha && picture.stride >= std::size_t(picture.width);
}

// Writes `width` * 3 bytes to `rgb`.
inline void pack_rgb_row(const std::uint32_t* row, int width, std::uint8_t* rgb) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = row[x];
        *rgb++ = std::uint8_t(pixel >> 16);
        *rgb++ = std::uint8_t(pixel >> 8);
        *rgb++ = std::uint8_t(pixel);
    }
}
