#include "pictures/pixels.h"

#include <algorithm>
#include <limits>
#include <new>

std::optional<Pixels> Pixels::make(PictureSize size, PixelAlpha alpha) {
    if (size.empty()) {
        return std::nullopt;
    }
    const auto count = std::uint64_t(size.width) * std::uint64_t(size.height);
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(std::uint32_t)) {
        return std::nullopt;
    }
    std::unique_ptr<std::uint32_t[]> pixels(new (std::nothrow)
                                                std::uint32_t[static_cast<std::size_t>(count)]);
    if (pixels == nullptr) {
        return std::nullopt;
    }
    return Pixels(std::move(pixels), size, alpha);
}

std::optional<Pixels> Pixels::copy_of(const PixelView& view) {
    std::optional<Pixels> copy =
        make({view.width, view.height},
             view.premultiplied_alpha ? PixelAlpha::premultiplied : PixelAlpha::opaque);
    if (copy) {
        for (int y = 0; y < view.height; ++y) {
            std::copy_n(view.row(y), view.width, copy->row(y));
        }
    }
    return copy;
}

std::unique_ptr<std::uint32_t[]> Pixels::release() {
    size_ = {};
    return std::move(pixels_);
}

void Pixels::lay_over_background(std::uint32_t background) {
    if (!premultiplied()) {
        return;
    }
    for (int y = 0; y < height(); ++y) {
        std::uint32_t* pixel_row = row(y);
        for (int x = 0; x < width(); ++x) {
            const std::uint32_t pixel = pixel_row[x];
            const std::uint32_t uncovered = 255 - (pixel >> 24);
            std::uint32_t composed = 0xFF000000u;
            for (const int shift : {0, 8, 16}) {
                const std::uint32_t under = (background >> shift) & 0xFF;
                const std::uint32_t over = (pixel >> shift) & 0xFF;
                composed |= std::min<std::uint32_t>(over + (under * uncovered + 127) / 255, 255)
                            << shift;
            }
            pixel_row[x] = composed;
        }
    }
    alpha_ = PixelAlpha::opaque;
}
