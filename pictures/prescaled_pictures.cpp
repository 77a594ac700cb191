/*
 * Packs pre-scaled RGB32 frames into one block and finds them again. pack_prescaled_pictures
 * writes a header, then a table of fixed-size entries, then each frame's pixels at a 16-byte
 * aligned offset. find_prescaled_picture walks that table for a key and hands back an image that
 * reads the block's bytes without a copy. A frame comes back only when its entry matches the size
 * asked for and the source's length and hash, and each count, offset and length read from the
 * block is checked against the block's size before it is used.
 */
#include "pictures/prescaled_pictures.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "frames are packed as little-endian words, which RGB32 is in memory only here");

namespace {

constexpr char kMagic[4] = {'O', 'V', 'P', 'S'};
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kFrameAlignment = 16;
// Far beyond any box of the window; keeps width × height × 4 well inside 64 bits.
constexpr std::uint32_t kMaxSide = 16384;

// FNV-style, eight bytes a step: every lookup hashes the pictures' files at start, and a step per
// byte cost a third of a millisecond. Each step is a bijection of the running hash, so files that
// differ in one word never hash alike.
std::uint64_t source_hash(ByteView bytes) {
    constexpr std::uint64_t kPrime = 0x100000001b3u;
    std::uint64_t hash = 0xcbf29ce484222325u;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        hash = (hash ^ word) * kPrime;
    }
    // The 0 to 7 bytes left after the last whole word go in one at a time: a 13-byte file takes
    // one word step, then five byte steps.
    for (; at < bytes.size(); ++at) {
        hash = (hash ^ bytes[at]) * kPrime;
    }
    return hash;
}

void put_u32(ByteBlock& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void put_u64(ByteBlock& out, std::uint64_t value) {
    put_u32(out, static_cast<std::uint32_t>(value));
    put_u32(out, static_cast<std::uint32_t>(value >> 32));
}

std::uint32_t get_u32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
           std::uint32_t{at[3]} << 24;
}

std::uint64_t get_u64(const std::uint8_t* at) {
    return std::uint64_t{get_u32(at)} | std::uint64_t{get_u32(at + 4)} << 32;
}

struct Entry {
    std::uint32_t key;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t source_size;
    std::uint64_t source_hash;
    std::uint32_t offset;
};

Entry read_entry(const std::uint8_t* at) {
    return {get_u32(at),      get_u32(at + 4),  get_u32(at + 8),
            get_u32(at + 12), get_u64(at + 16), get_u32(at + 24)};
}

}  // namespace

ByteBlock pack_prescaled_pictures(const std::vector<PrescaledPicture>& pictures) {
    std::vector<const PrescaledPicture*> packed;
    for (const PrescaledPicture& picture : pictures) {
        // Only RGB32 frames hold the 0xffRRGGBB words that the lookup hands back as Format_RGB32;
        // a null frame has no pixels to pack.
        if (picture.frame.format() == QImage::Format_RGB32 && !picture.frame.isNull()) {
            packed.push_back(&picture);
        }
    }
    ByteBlock block(std::begin(kMagic), std::end(kMagic));
    put_u32(block, static_cast<std::uint32_t>(packed.size()));
    // Pixels start after the header and the whole entry table, because every entry is written
    // before any frame.
    std::size_t offset = kHeaderSize + kEntrySize * packed.size();
    std::vector<std::size_t> offsets;
    for (const PrescaledPicture* picture : packed) {
        // Rounds up to a multiple of 16. With two frames the first starts at 8 + 64 = 72, rounded
        // to 80; a 10×3 frame then ends at 80 + 120 = 200, so the next starts at 208.
        offset = (offset + kFrameAlignment - 1) / kFrameAlignment * kFrameAlignment;
        offsets.push_back(offset);
        put_u32(block, picture->key);
        put_u32(block, static_cast<std::uint32_t>(picture->frame.width()));
        put_u32(block, static_cast<std::uint32_t>(picture->frame.height()));
        put_u32(block, static_cast<std::uint32_t>(picture->source.size()));
        put_u64(block, source_hash(picture->source));
        put_u32(block, static_cast<std::uint32_t>(offset));
        // Pads the 28 bytes of fields to kEntrySize.
        put_u32(block, 0);
        offset += static_cast<std::size_t>(picture->frame.width()) * picture->frame.height() * 4;
    }
    for (std::size_t i = 0; i < packed.size(); ++i) {
        // Zero-fills up to the offset recorded in the frame's entry. Each frame before it added
        // exactly width × height × 4 bytes, so the block ends where the offset arithmetic above
        // said it would.
        block.resize(offsets[i], 0);
        const QImage& frame = packed[i]->frame;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                // Reads row by row through constScanLine, so rows are stored packed at width × 4
                // bytes, the stride the lookup gives the image.
                put_u32(block, reinterpret_cast<const QRgb*>(frame.constScanLine(y))[x]);
            }
        }
    }
    return block;
}

QImage find_prescaled_picture(ByteView block, std::uint32_t key, ByteView source, QSize size) {
    // RGB32 pixels are read in place as 32-bit words, so the block's start must be 4-byte aligned,
    // as each entry's offset must be too.
    if (block.size() < kHeaderSize || std::memcmp(block.data(), kMagic, sizeof kMagic) != 0 ||
        !size.isValid() || reinterpret_cast<std::uintptr_t>(block.data()) % 4 != 0) {
        return {};
    }
    const std::uint32_t count = get_u32(block.data() + 4);
    // The subtraction cannot wrap because the size is at least kHeaderSize here; the bound keeps
    // the whole entry table inside the block.
    if (count > (block.size() - kHeaderSize) / kEntrySize) {
        return {};
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const Entry entry = read_entry(block.data() + kHeaderSize + kEntrySize * i);
        if (entry.key != key) {
            continue;
        }
        // entry.offset is compared with the block's size before it is subtracted from it, so the
        // space left for the pixels is computed without wrapping.
        const bool usable =
            entry.width == static_cast<std::uint32_t>(size.width()) &&
            entry.height == static_cast<std::uint32_t>(size.height()) && entry.width <= kMaxSide &&
            entry.height <= kMaxSide && entry.offset % 4 == 0 && entry.offset <= block.size() &&
            std::uint64_t{entry.width} * entry.height * 4 <= block.size() - entry.offset &&
            entry.source_size == source.size() && entry.source_hash == source_hash(source);
        // The first entry with the key decides: a mismatch gives a null image, and later entries
        // are not searched.
        if (!usable) {
            return {};
        }
        return QImage(block.data() + entry.offset, size.width(), size.height(), size.width() * 4,
                      QImage::Format_RGB32);
    }
    return {};
}
