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

// A premultiplied 0xAARRGGBB pixel made straight, each channel rounded to nearest; a fully
// transparent one is 0.
inline std::uint32_t unpremultiplied(std::uint32_t pixel) {
    const unsigned alpha = pixel >> 24;
    if (alpha == 255 || alpha == 0) {
        return alpha == 0 ? 0 : pixel;
    }
    const auto straight = [&](int shift) {
        const unsigned value = (((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha;
        return (value > 255 ? 255u : value) << shift;
    };
    return (pixel & 0xFF000000u) | straight(16) | straight(8) | straight(0);
}

// A straight 0xAARRGGBB pixel premultiplied.
inline std::uint32_t premultiplied(std::uint32_t pixel) {
    const unsigned alpha = pixel >> 24;
    if (alpha == 255) {
        return pixel;
    }
    const auto times_alpha = [&](int shift) {
        return std::uint32_t{times_over_255((pixel >> shift) & 0xFF, alpha)} << shift;
    };
    return (pixel & 0xFF000000u) | times_alpha(16) | times_alpha(8) | times_alpha(0);
}
