#pragma once
// PNG files made by the tests themselves with libpng's writer, in every colour type, depth and
// interlacing a decoder must read, plus the chunk surgery that makes hostile ones.

#include <QRgb>
#include <functional>
#include <optional>

#include "text/text.h"

enum class PngKind { rgb, rgba, grey, grey_alpha, palette };

struct PngFixture {
    int width = 37;
    int height = 23;
    PngKind kind = PngKind::rgb;
    int bit_depth = 8;  // 8 or 16; a palette is always 8
    bool interlaced = false;
    // Written as the tRNS colour of an rgb or grey picture (grey takes its red channel).
    std::optional<QRgb> transparent_colour;
    // Embedded as the iCCP chunk when not empty.
    ByteBlock icc_profile = {};
};

// The colour of pixel (x, y), not premultiplied; kinds without alpha ignore it, grey kinds store
// the red channel. A palette picture takes at most 256 distinct colours.
using PngPixelSource = std::function<QRgb(int x, int y)>;

ByteBlock make_png(const PngFixture& fixture, const PngPixelSource& pixel);

// One chunk: length, type, data and its CRC.
ByteBlock png_chunk(const char (&type)[5], const ByteBlock& data);

// `chunk` inserted right after the header chunk.
ByteBlock with_chunk_after_header(const ByteBlock& png, const ByteBlock& chunk);

// Rewrites the size in the header chunk and mends its CRC, so only the size is wrong.
void set_png_size(ByteBlock& png, std::uint32_t width, std::uint32_t height);

// Where the first IDAT chunk's data starts, and how long it is.
struct ChunkPlace {
    std::size_t data;
    std::size_t length;
};
ChunkPlace first_idat(const ByteBlock& png);

// Recomputes the CRC of the chunk whose data starts at `place`.
void mend_crc(ByteBlock& png, ChunkPlace place);

// A zlib stream of `count` zero bytes: a few kilobytes that inflate to `count`.
ByteBlock deflated_zeros(std::size_t count);
