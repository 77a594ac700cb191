#pragma once
// The layout of a HEIF picture whose primary image is a grid of HEVC-coded tiles, as phones write
// their photos: where each tile's bytes lie, the decoder configuration they share, the canvas,
// and the crop, turn, mirroring and colour of the grid. Read from the file's boxes alone, so that
// the tiles can be decoded one by one straight into the scaler. A file laid out any other way is
// left to libheif, and the reason says why.

#include <vector>

#include "pictures/pixels.h"
#include "platform/result.h"
#include "text/text.h"

struct HeifCrop {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// How the tiles' samples become RGB: the matrix by its ITU-T H.273 number and the range, as the
// grid's coded colour property gives them (or as libheif assumes without one: BT.601, full).
struct HeifYuvCoding {
    int matrix_coefficients = 6;
    bool full_range = true;
};

struct HevcGrid {
    int rows = 0;
    int columns = 0;
    PictureSize tile;    // every tile's size
    PictureSize canvas;  // the grid's, its right and bottom tiles cut off at its edges
    // Each tile's bytes, row by row, as the pieces the file holds them in: NAL units, each
    // after a big-endian length of the size the configuration gives.
    std::vector<std::vector<ByteView>> tiles;
    ByteView configuration;  // the tiles' hvcC body, for the decoder
    int nal_length_size = 4;
    HeifCrop crop;  // of the canvas; the whole canvas without a clean-aperture property
    // What to do to the cropped picture to stand it upright, one after another, as Exif
    // orientations (1 to 8).
    std::vector<int> orientations;
    HeifYuvCoding coding;
    ByteBlock icc_profile;  // empty: sRGB
};

// The layout of `file`'s primary image; a failure of kind `refused` when the file is hostile
// (sizes that disagree or overrun), otherwise `not_a_picture` when the tiled decoder does not
// serve its layout. Either way the detail says why.
Result<HevcGrid> hevc_grid_of(ByteView file);
