/*
 * Builds an icon file in memory: a six-byte header, one sixteen-byte directory entry per image,
 * then each image's bitmap block in the same order. encode_ico first turns every image into a
 * block with dib, so each block's size is known before the directory records its size and offset.
 * A block is a 40-byte info header, the pixels as BGRA rows from bottom to top, and a one-bit mask
 * with a set bit for each fully transparent pixel. All numbers are written low byte first through
 * put16 and put32.
 */
#include "assets/generator/ico_file.h"

namespace generator {
namespace {

// Keeps only the low two bytes of v, low byte first, so callers pass values that fit in 16 bits.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

constexpr std::uint32_t kInfoHeaderSize = 40;

// Mask rows are padded to a multiple of four bytes: width 48 gives (48 + 31) / 32 * 4 = 8 bytes,
// and width 1 still gives 4.
std::uint32_t mask_row_bytes(int width) {
    return static_cast<std::uint32_t>((width + 31) / 32 * 4);
}

// BITMAPINFOHEADER, then BGRA rows bottom-up, then the 1-bit AND mask (1 = transparent).
std::vector<std::uint8_t> dib(const QImage& source) {
    // Non-premultiplied ARGB32 makes every scan line a run of QRgb words holding the image's own
    // alpha and unscaled colour channels.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const std::uint32_t colour_bytes = static_cast<std::uint32_t>(w * h * 4);
    const std::uint32_t mask_bytes = mask_row_bytes(w) * static_cast<std::uint32_t>(h);

    std::vector<std::uint8_t> out;
    put32(out, kInfoHeaderSize);
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(h * 2));  // colour rows and mask rows together
    put16(out, 1);                                  // planes
    put16(out, 32);                                 // bits per pixel
    put32(out, 0);                                  // BI_RGB: uncompressed
    // Colour plus mask bytes: a 48 × 48 image gives 9216 + 8 · 48 = 9600.
    put32(out, colour_bytes + mask_bytes);
    // The two resolution fields and the two palette counts are zero.
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Rows go from last to first because the bitmap stores the bottom row first; the mask loop
    // below keeps the same order.
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.push_back(static_cast<std::uint8_t>(qBlue(row[x])));
            out.push_back(static_cast<std::uint8_t>(qGreen(row[x])));
            out.push_back(static_cast<std::uint8_t>(qRed(row[x])));
            out.push_back(static_cast<std::uint8_t>(qAlpha(row[x])));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::vector<std::uint8_t> bits(mask_row_bytes(w), 0);
        for (int x = 0; x < w; ++x) {
            // Only alpha 0 sets a mask bit, so partly transparent pixels stay unmasked and depend
            // on their alpha byte. Bit 7 is the leftmost pixel of each byte: x = 9 sets 0x40 in
            // byte 1.
            if (qAlpha(row[x]) == 0) {
                bits[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encode_ico(const std::vector<QImage>& images) {
    // An empty list gives nothing, as does any image that is null or over 256 pixels in either
    // direction; no partial file is returned.
    if (images.empty()) {
        return std::nullopt;
    }
    std::vector<std::vector<std::uint8_t>> dibs;
    for (const QImage& image : images) {
        if (image.isNull() || image.width() > 256 || image.height() > 256) {
            return std::nullopt;
        }
        dibs.push_back(dib(image));
    }
    std::vector<std::uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // type: icon
    put16(out, static_cast<std::uint32_t>(images.size()));
    // The first block starts after the header and all entries: three images give 6 + 48 = 54, and
    // each entry's block size moves the offset on for the next one.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Sizes up to 255 are stored as they are; 256, the largest the check above lets through,
        // is the only one that wraps.
        out.push_back(static_cast<std::uint8_t>(images[i].width() & 0xFF));  // 0 means 256
        out.push_back(static_cast<std::uint8_t>(images[i].height() & 0xFF));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);   // planes
        put16(out, 32);  // bits per pixel
        put32(out, static_cast<std::uint32_t>(dibs[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(dibs[i].size());
    }
    for (const auto& block : dibs) {
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

}  // namespace generator
