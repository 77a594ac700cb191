#pragma once
// JPEG files made by the tests themselves with libjpeg, so every fixture's content is known.

#include <cstdint>
#include <functional>

#include "text/text.h"

struct PixelColour {
    std::uint8_t r, g, b;
};

enum class JpegKind { baseline, progressive, grey, cmyk_adobe, cmyk_plain };

struct JpegFixture {
    int width = 64;
    int height = 48;
    JpegKind kind = JpegKind::baseline;
    int quality = 95;
    int exif_orientation = 0;  // 0: no Exif block at all
    bool big_endian_exif = false;
    // Progressive with every AC coefficient of every component in scans of its own, refined
    // bit by bit: several hundred scans.
    bool many_scans = false;
    // Written in APP2 markers, split as large profiles are, when not empty; libjpeg writes the
    // bytes whatever they are.
    ByteBlock icc_profile = {};
};

// The colour of pixel (x, y); grey files store its red channel.
using PixelSource = std::function<PixelColour(int x, int y)>;

ByteBlock make_jpeg(const JpegFixture& fixture, const PixelSource& pixel);

// Quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
PixelColour quadrant_colour(int x, int y, int width, int height);

// Rewrites the size in the frame header (SOF0 or SOF2) of a JPEG file.
void patch_jpeg_size(ByteBlock& jpeg, int width, int height);
