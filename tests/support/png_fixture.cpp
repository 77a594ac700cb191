/*
 * Writes PNG fixtures in memory through libpng and edits the bytes of finished files. rows_of
 * turns the pixel source into byte rows, or into palette indices and a palette, and make_png hands
 * these to libpng. The chunk helpers treat a file as the 8-byte signature followed by chunks of
 * 4-byte big-endian length, 4-byte type, data and a CRC over type and data. deflated_zeros builds
 * a small zlib stream that inflates to a large size.
 */
#include "support/png_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>
#include <zlib.h>

namespace {

// libpng's write callback: it appends each block to the ByteBlock that make_png registers as the
// io pointer.
void append(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<ByteBlock*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The output is already in memory, so there is nothing to flush.
void flush(png_structp) {}

int colour_type(PngKind kind) {
    switch (kind) {
        case PngKind::rgb:
            return PNG_COLOR_TYPE_RGB;
        case PngKind::rgba:
            return PNG_COLOR_TYPE_RGB_ALPHA;
        case PngKind::grey:
            return PNG_COLOR_TYPE_GRAY;
        case PngKind::grey_alpha:
            return PNG_COLOR_TYPE_GRAY_ALPHA;
        case PngKind::palette:
            return PNG_COLOR_TYPE_PALETTE;
    }
    // Reached only for a value outside the enum's listed kinds.
    return PNG_COLOR_TYPE_RGB;
}

// The channels one pixel stores, in file order, as 8-bit values.
std::vector<unsigned> channels_of(PngKind kind, QRgb c) {
    switch (kind) {
        case PngKind::rgb:
            return {unsigned(qRed(c)), unsigned(qGreen(c)), unsigned(qBlue(c))};
        case PngKind::rgba:
            return {unsigned(qRed(c)), unsigned(qGreen(c)), unsigned(qBlue(c)),
                    unsigned(qAlpha(c))};
        // Grey kinds store only the red channel. A palette returns nothing here because rows_of
        // writes indices for it instead.
        case PngKind::grey:
            return {unsigned(qRed(c))};
        case PngKind::grey_alpha:
            return {unsigned(qRed(c)), unsigned(qAlpha(c))};
        case PngKind::palette:
            return {};
    }
    return {};
}

// A 16-bit sample is the 8-bit value times 257, high byte first, so 255 becomes 65535 and 200
// becomes 0xC8C8.
void put_sample(std::vector<png_byte>& row, unsigned value, int bit_depth) {
    if (bit_depth == 16) {
        const unsigned wide = value * 257;
        row.push_back(png_byte(wide >> 8));
        row.push_back(png_byte(wide));
    } else {
        row.push_back(png_byte(value));
    }
}

// zlib's CRC-32 of bytes [from, from + length), the checksum PNG uses for chunks.
std::uint32_t crc_of(const ByteBlock& bytes, std::size_t from, std::size_t length) {
    return static_cast<std::uint32_t>(crc32(0, bytes.data() + from, static_cast<uInt>(length)));
}

// Writes `value` big-endian at `at`, which must have four bytes of room.
void put32(ByteBlock& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = std::uint8_t(value >> (24 - 8 * i));
    }
}

std::uint32_t get32(const ByteBlock& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
}

// One byte row per image row, plus the palette and its alpha values for palette kinds. The palette
// and its alpha stay index for index in step.
struct Image {
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_color> palette;
    std::vector<png_byte> palette_alpha;
};

// Palette indices follow the order in which colours first appear. For example, red, blue, red
// gives the indices 0, 1, 0 and a palette of red, blue.
Image rows_of(const PngFixture& f, const PngPixelSource& pixel) {
    Image image;
    std::vector<QRgb> colours;
    for (int y = 0; y < f.height; ++y) {
        std::vector<png_byte> row;
        for (int x = 0; x < f.width; ++x) {
            const QRgb c = pixel(x, y);
            if (f.kind != PngKind::palette) {
                for (const unsigned value : channels_of(f.kind, c)) {
                    put_sample(row, value, f.bit_depth);
                }
                continue;
            }
            auto at = std::find(colours.begin(), colours.end(), c);
            if (at == colours.end()) {
                colours.push_back(c);
                at = colours.end() - 1;
            }
            row.push_back(png_byte(at - colours.begin()));
        }
        image.rows.push_back(std::move(row));
    }
    // More than 256 distinct colours would not fit in one-byte indices, so the test fails here.
    EXPECT_LE(colours.size(), 256u);
    for (const QRgb c : colours) {
        image.palette.push_back({png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
        // Every palette entry gets an alpha value, even an opaque one, so the tRNS chunk is as
        // long as the palette.
        image.palette_alpha.push_back(png_byte(qAlpha(c)));
    }
    return image;
}

}  // namespace

ByteBlock make_png(const PngFixture& f, const PngPixelSource& pixel) {
    Image image = rows_of(f, pixel);
    // These pointers into the rows stay valid because image.rows does not change again before
    // libpng has written them.
    std::vector<png_bytep> pointers;
    for (auto& row : image.rows) {
        pointers.push_back(row.data());
    }
    ByteBlock out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error. The structs are freed, and the test gets a failure and
    // an empty block.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the fixture";
        return {};
    }
    png_set_write_fn(png, &out, append, flush);
    // A palette picture is written at depth 8 whatever bit_depth says.
    png_set_IHDR(png, info, png_uint_32(f.width), png_uint_32(f.height),
                 f.kind == PngKind::palette ? 8 : f.bit_depth, colour_type(f.kind),
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (f.kind == PngKind::palette) {
        png_set_PLTE(png, info, image.palette.data(), int(image.palette.size()));
        png_set_tRNS(png, info, image.palette_alpha.data(), int(image.palette_alpha.size()),
                     nullptr);
    } else if (f.transparent_colour) {
        // The tRNS colour is scaled to 16 bits the same way put_sample scales samples.
        const unsigned scale = f.bit_depth == 16 ? 257 : 1;
        png_color_16 colour{};
        colour.red = png_uint_16(qRed(*f.transparent_colour) * scale);
        colour.green = png_uint_16(qGreen(*f.transparent_colour) * scale);
        colour.blue = png_uint_16(qBlue(*f.transparent_colour) * scale);
        // A grey picture's transparent level is taken from the red channel.
        colour.gray = colour.red;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    if (!f.icc_profile.empty()) {
        png_set_iCCP(png, info, "embedded", PNG_COMPRESSION_TYPE_BASE, f.icc_profile.data(),
                     png_uint_32(f.icc_profile.size()));
    }
    // libpng needs this order: info, then image rows, then end, and only then may the structs be
    // destroyed.
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Chunk layout: the 4-byte length of the data, the type, the data, then a CRC over type and data,
// which start at offset 4 and span data.size() + 4 bytes. Empty data gives a 12-byte chunk.
ByteBlock png_chunk(const char (&type)[5], const ByteBlock& data) {
    ByteBlock chunk(8);
    put32(chunk, 0, std::uint32_t(data.size()));
    std::memcpy(chunk.data() + 4, type, 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    chunk.resize(chunk.size() + 4);
    put32(chunk, chunk.size() - 4, crc_of(chunk, 4, data.size() + 4));
    return chunk;
}

// Assumes the header chunk comes first, as libpng writes it, and that `png` has at least 33 bytes.
ByteBlock with_chunk_after_header(const ByteBlock& png, const ByteBlock& chunk) {
    // Signature (8) and the header chunk (4 + 4 + 13 + 4).
    constexpr std::size_t kAfterHeader = 33;
    ByteBlock out(png.begin(), png.begin() + kAfterHeader);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + kAfterHeader, png.end());
    return out;
}

// Width sits at 16, after the 8-byte signature and the header's length and type, and height sits
// at 20. {16, 13} is the header's data, so its CRC is recomputed.
void set_png_size(ByteBlock& png, std::uint32_t width, std::uint32_t height) {
    put32(png, 16, width);
    put32(png, 20, height);
    mend_crc(png, {16, 13});
}

// Walks chunk by chunk from just after the signature. Each chunk takes 12 + length bytes, and the
// walk stops once fewer than 8 bytes remain.
ChunkPlace first_idat(const ByteBlock& png) {
    std::size_t at = 8;
    while (at + 8 <= png.size()) {
        const std::uint32_t length = get32(png, at);
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) {
            return {at + 8, length};
        }
        at += 12 + length;
    }
    // No IDAT chunk fails the test and gives {0, 0}.
    ADD_FAILURE() << "no IDAT chunk";
    return {0, 0};
}

// The CRC sits right after the data and covers the 4 type bytes before it as well as the data.
void mend_crc(ByteBlock& png, ChunkPlace place) {
    put32(png, place.data + place.length, crc_of(png, place.data - 4, place.length + 4));
}

// Feeds zeros in pieces of 64 KiB and switches to Z_FINISH with the last piece. For 100000 zeros,
// 65536 go first, then 34464 with Z_FINISH. A count of 0 finishes at once and gives a stream that
// inflates to nothing.
ByteBlock deflated_zeros(std::size_t count) {
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_BEST_SPEED), Z_OK);
    std::vector<Bytef> zeros(1 << 16, 0);
    ByteBlock out;
    std::vector<Bytef> buffer(1 << 16);
    int flush_mode = Z_NO_FLUSH;
    std::size_t left = count;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        // New input is given only when the last piece has been used up and finishing has not
        // started. After that, deflate is called with Z_FINISH until it reports the end of the
        // stream.
        if (stream.avail_in == 0 && flush_mode == Z_NO_FLUSH) {
            const std::size_t take = std::min(left, zeros.size());
            stream.next_in = zeros.data();
            stream.avail_in = uInt(take);
            left -= take;
            flush_mode = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        }
        stream.next_out = buffer.data();
        stream.avail_out = uInt(buffer.size());
        result = deflate(&stream, flush_mode);
        // Z_BUF_ERROR is accepted because deflate returns it when a call cannot make progress,
        // which is not an error here.
        EXPECT_TRUE(result == Z_OK || result == Z_STREAM_END || result == Z_BUF_ERROR);
        out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
    }
    deflateEnd(&stream);
    return out;
}
