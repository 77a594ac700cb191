/*
 * Builds the picture as shown from the stored pixels under an Exif orientation. For each display
 * pixel, stored_position gives the stored pixel to copy into a new buffer of the display size.
 */
#include "pictures/upright_pixels.h"

#include "pictures/jpeg/exif_orientation.h"

namespace {

struct Position {
    int x;
    int y;
};

// Where display pixel (x, y) of a picture `display` big comes from in the stored picture.
Position stored_position(int orientation, int x, int y, PictureSize display) {
    const int right = display.width - 1;
    const int bottom = display.height - 1;
    switch (orientation) {
        case 2:
            return {right - x, y};
        case 3:
            return {right - x, bottom - y};
        case 4:
            return {x, bottom - y};
        case 5:
            return {y, x};
        case 6:
            return {y, right - x};
        case 7:
            return {bottom - y, right - x};
        case 8:
            return {bottom - y, x};
        default:
            return {x, y};
    }
}

}  // namespace

std::optional<Pixels> stand_upright(Pixels stored, int orientation) {
    // Orientation 1 needs no new buffer.
    if (orientation == 1) {
        return stored;
    }
    // When the orientation swaps sides, the display size is the stored size transposed.
    const PictureSize display =
        orientation_swaps_sides(orientation) ? stored.size().transposed() : stored.size();
    std::optional<Pixels> upright = Pixels::make(display, stored.alpha());
    if (!upright) {
        return std::nullopt;
    }
    for (int y = 0; y < display.height; ++y) {
        std::uint32_t* row = upright->row(y);
        for (int x = 0; x < display.width; ++x) {
            const Position from = stored_position(orientation, x, y, display);
            row[x] = stored.row(from.y)[from.x];
        }
    }
    return upright;
}
