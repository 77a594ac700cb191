#pragma once
// A picture's pixels as a compositor reads them, whoever owns them: 32-bit 0xAARRGGBB in native
// byte order, rows top first, `stride` pixels apart. Opaque pictures carry 0xFF alpha; with
// `premultiplied_alpha` the colour is already multiplied by the alpha, so a picture composes
// over what lies under it.

#include <cstddef>
#include <cstdint>

struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
    bool premultiplied_alpha = false;

    const std::uint32_t* row(int y) const { return pixels + std::size_t(y) * stride; }
};

// The same layout, writable: a buffer a decoder or a colour conversion changes in place.
struct PixelRows {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;

    std::uint32_t* row(int y) const { return pixels + std::size_t(y) * stride; }
};
