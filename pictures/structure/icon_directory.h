#pragma once
// The directory at the start of an icon or cursor file, checked before Qt's reader walks it. The
// reader visits every entry the header declares, up to 65535 of them, and warns for each that
// points outside the file: one hostile file of a few bytes would take a quarter of a second and
// print a hundred thousand lines.

#include <cstdint>
#include <tuple>

#include "pictures/pixels.h"
#include "text/text.h"

// The most images a file may hold. Icons made for any desktop hold a few sizes in a few depths,
// a few dozen at the very most.
inline constexpr int kMostIconImages = 256;

// Whether the directory declares between 1 and kMostIconImages images, fits in `bytes`, and
// places every image's data inside them.
bool icon_directory_fits(ByteView bytes);

// How well an icon image of `size` and colour `depth` (bits a pixel) suits `box`, higher being
// better: the smallest image that still fills the box, or the largest when none does; among
// equal sizes the deepest colour.
inline std::tuple<bool, std::int64_t, int> icon_image_rank(PictureSize size, int depth,
                                                           PictureSize box) {
    const bool fills = size.width >= box.width && size.height >= box.height;
    const std::int64_t area = std::int64_t(size.width) * size.height;
    return {fills, fills ? -area : area, depth};
}
