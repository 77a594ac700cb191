#pragma once
// HEIC files laid out as phones write their photos: the picture cut into tiles, each encoded by
// x265 (through ffmpeg) as a picture of its own, put together by a grid item with the tiles'
// shared decoder configuration, the grid's coded colour and, when asked, its crop, turn and
// mirroring. heif-enc writes no grids of its own. Where the writer put the fields a hostile
// fixture rewrites is returned with the bytes.

#include <QImage>
#include <QRect>
#include <QSize>
#include <optional>

#include "text/text.h"

struct HeifGridLayout {
    QSize tile{64, 64};
    // Properties of the grid item, applied in this order: clean aperture (whole samples),
    // rotation (quarters anticlockwise), mirroring (0: top and bottom swap, 1: left and right).
    std::optional<QRect> crop;
    std::optional<int> quarters;
    std::optional<int> mirror_axis;
    // The grid's colour as this ICC profile instead of coded numbers, as iPhones write theirs.
    ByteBlock icc_profile;
    // Tiles coded losslessly (but for the colour at half size), for a comparison with the
    // picture itself; lossy as phones code them otherwise.
    bool lossless = false;
};

struct HeifGridFile {
    ByteBlock bytes;
    std::size_t grid_description;  // the grid item's bytes in idat: version, flags, rows, ...
    std::size_t grid_image_size;   // the grid's ispe property box
    std::size_t last_tile_extent;  // the last tile's extent offset field in iloc, then length
    std::size_t tile_count;
};

// `picture` cut into tiles of `layout.tile` (the last row and column reaching past its edges)
// and written as a grid HEIC with an nclx colour property (BT.601, full range, sRGB) or the
// layout's ICC profile.
HeifGridFile heif_grid(const QImage& picture, const HeifGridLayout& layout = {});
