/*
 * Writes a 24-bit BMP into one zero-filled block. Sizes are computed in 64 bits and checked first.
 * The two headers are written little-endian, then each source row is copied to its mirrored row,
 * with each 32-bit pixel cut to three bytes.
 */
#include "library/bmp_file.h"

#include <cstring>
#include <limits>

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;

class LittleEndianWriter {
  public:
    explicit LittleEndianWriter(std::uint8_t* out) : out_(out) {}
    void put16(std::uint16_t value) { put(value, 2); }
    void put32(std::uint32_t value) { put(value, 4); }

  private:
    // Writes the value's low byte first and moves the pointer past each byte written.
    void put(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            *out_++ = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    std::uint8_t* out_;
};

}  // namespace

ByteBlock encode_bmp24(int width, int height, const std::uint8_t* pixels, std::size_t stride) {
    if (width <= 0 || height <= 0 || pixels == nullptr) {
        return {};
    }
    const std::uint64_t pixel_row = std::uint64_t(width) * 4;
    // Rows round up to a multiple of four bytes: width 5 gives 15 bytes, padded to 16, and the
    // padding stays zero from the block's fill.
    const std::uint64_t row_size = (std::uint64_t(width) * 3 + 3) / 4 * 4;
    const std::uint64_t image_size = row_size * std::uint64_t(height);
    const std::uint64_t file_size = kPixelOffset + image_size;
    // The stride must hold width four-byte pixels, and the file size must fit BMP's 32-bit size
    // field.
    if (stride < pixel_row || file_size > std::numeric_limits<std::uint32_t>::max()) {
        return {};
    }

    ByteBlock file(static_cast<std::size_t>(file_size), 0);
    LittleEndianWriter header(file.data());
    // 'B' sits in the low byte, so the file starts with the bytes B, M.
    header.put16('B' | 'M' << 8);
    header.put32(static_cast<std::uint32_t>(file_size));
    header.put16(0);
    header.put16(0);
    header.put32(kPixelOffset);
    header.put32(kInfoHeaderSize);
    header.put32(static_cast<std::uint32_t>(width));
    header.put32(static_cast<std::uint32_t>(height));  // positive: bottom row first
    header.put16(1);                                   // planes
    header.put16(24);                                  // bits per pixel
    header.put32(0);                                   // no compression
    header.put32(static_cast<std::uint32_t>(image_size));
    // Resolutions and colour counts stay zero.

    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = pixels + std::size_t(y) * stride;
        // Source row y lands at row height-1-y: for height 3, the top row goes to offset 54 +
        // 2*row_size.
        std::uint8_t* out = file.data() + kPixelOffset + std::size_t(height - 1 - y) * row_size;
        for (int x = 0; x < width; ++x, source += 4, out += 3) {
            std::uint32_t pixel;
            // Read as a native 32-bit value, so the shifts take blue, green and red of 0xAARRGGBB
            // whatever the byte order, and alpha is dropped.
            std::memcpy(&pixel, source, sizeof pixel);
            out[0] = static_cast<std::uint8_t>(pixel);
            out[1] = static_cast<std::uint8_t>(pixel >> 8);
            out[2] = static_cast<std::uint8_t>(pixel >> 16);
        }
    }
    return file;
}
