#include "pictures/pixel_scaling.h"

#include <algorithm>
#include <vector>

#include "pictures/area_scaler.h"
#include "pictures/limits.h"

namespace {

// A row of native 0xAARRGGBB words as the bytes the scaler reads: RGB, or RGBA when the pixels
// are premultiplied.
void to_scaler_bytes(const std::uint32_t* row, int width, bool alpha, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = row[x];
        *out++ = static_cast<std::uint8_t>(pixel >> 16);
        *out++ = static_cast<std::uint8_t>(pixel >> 8);
        *out++ = static_cast<std::uint8_t>(pixel);
        if (alpha) {
            *out++ = static_cast<std::uint8_t>(pixel >> 24);
        }
    }
}

}  // namespace

std::optional<Pixels> scaled_to_box(const Pixels& pixels, PictureSize box) {
    if (!decodable_box(box) || pixels.size().empty()) {
        return std::nullopt;
    }
    std::optional<Pixels> scaled = Pixels::make(box, pixels.alpha());
    if (!scaled) {
        return std::nullopt;
    }
    if (pixels.size() == box) {
        for (int y = 0; y < box.height; ++y) {
            std::copy_n(pixels.row(y), box.width, scaled->row(y));
        }
        return scaled;
    }
    const bool alpha = pixels.premultiplied();
    AreaScaler scaler(pixels.width(), pixels.height(), box.width, box.height, scaled->bytes(),
                      scaled->bytes_per_line(),
                      alpha ? AreaScaler::Layout::premultiplied_rgba : AreaScaler::Layout::rgb);
    std::vector<std::uint8_t> row(std::size_t(pixels.width()) * (alpha ? 4 : 3));
    for (int y = 0; y < pixels.height(); ++y) {
        to_scaler_bytes(pixels.row(y), pixels.width(), alpha, row.data());
        scaler.push_row(row.data());
    }
    if (!scaler.complete()) {
        return std::nullopt;
    }
    return scaled;
}
