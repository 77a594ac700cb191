/*
 * Reads the width, row count, bits per pixel and compression of a BMP from either its 12-byte core
 * header or a header of 40 bytes or more. bmp_rows_fit uses that layout to work out how many pixel
 * bytes the declared rows need and compares them with what follows the file's pixel offset.
 * bmp_picture_size turns the same layout into a positive int size.
 */
#include "pictures/structure/bmp_rows.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "pictures/structure/little_endian.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kPixelsOffsetAt = 10;
// The oldest information header (OS/2's) has 16-bit sizes; every later one 32-bit.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// Uncompressed rows: plain, or with colour masks.
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

struct Layout {
    std::int64_t width;
    std::int64_t rows;
    std::uint32_t bits_per_pixel;
    std::uint32_t compression;
};

bool read_layout(ByteView bytes, Layout& layout) {
    if (bytes.size() < kFileHeaderSize + 4) {
        return false;
    }
    const std::uint32_t header = little_endian(bytes, kFileHeaderSize, 4);
    const std::size_t at = kFileHeaderSize + 4;
    // In the core header the width is at +0, the height at +2 and the bits per pixel at +6, each 2
    // bytes, and the pixels are never compressed.
    if (header == kCoreHeaderSize && bytes.size() >= kFileHeaderSize + kCoreHeaderSize) {
        layout = {little_endian(bytes, at, 2), little_endian(bytes, at + 2, 2),
                  little_endian(bytes, at + 6, 2), kUncompressed};
        return true;
    }
    if (header < kInfoHeaderSize || bytes.size() < kFileHeaderSize + kInfoHeaderSize) {
        return false;
    }
    // The height is signed, and negative when the top row comes first. Its absolute value, taken
    // in 64 bits, is the row count either way, even for INT32_MIN.
    const auto height = std::int32_t(little_endian(bytes, at + 4, 4));
    layout = {std::int32_t(little_endian(bytes, at, 4)), std::llabs(std::int64_t{height}),
              little_endian(bytes, at + 10, 2), little_endian(bytes, at + 12, 4)};
    return true;
}

}  // namespace

bool bmp_rows_fit(ByteView bytes) {
    Layout layout{};
    if (!read_layout(bytes, layout) || layout.width <= 0 || layout.rows <= 0 ||
        layout.bits_per_pixel == 0 || layout.bits_per_pixel > 64) {
        // A header that does not read, or has impossible sides or depths, passes here and is left
        // to the reader.
        return true;
    }
    if (layout.compression != kUncompressed && layout.compression != kBitFields &&
        layout.compression != kAlphaBitFields) {
        return true;
    }
    // For a width of 10 at 24 bits, a row is 240 bits: 30 bytes, padded to 32. Five rows then need
    // 32 × 4 + 30 = 158 bytes after the offset.
    const std::uint64_t row_bits = std::uint64_t(layout.width) * layout.bits_per_pixel;
    const std::uint64_t last_row = (row_bits + 7) / 8;
    const std::uint64_t padded_row = (row_bits + 31) / 32 * 4;
    const std::uint64_t needed = padded_row * std::uint64_t(layout.rows - 1) + last_row;
    const std::uint64_t offset = little_endian(bytes, kPixelsOffsetAt, 4);
    // The offset is checked against the size first, so the subtraction cannot wrap.
    return offset <= bytes.size() && needed <= bytes.size() - offset;
}

PictureSize bmp_picture_size(ByteView bytes) {
    constexpr std::int64_t kLargestSide = std::numeric_limits<int>::max();
    Layout layout{};
    if (!read_layout(bytes, layout) || layout.width <= 0 || layout.rows <= 0 ||
        layout.width > kLargestSide || layout.rows > kLargestSide) {
        return {};
    }
    return {int(layout.width), int(layout.rows)};
}
