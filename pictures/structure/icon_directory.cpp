/*
 * Checks an icon or cursor directory against the file. It reads the image count from the 6-byte
 * header, then checks each 16-byte entry, requiring every image's data to start after the
 * directory and end inside the file.
 */
#include "pictures/structure/icon_directory.h"

#include <cstdint>

#include "pictures/structure/little_endian.h"

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
// Where an entry keeps its image's byte count and offset.
constexpr std::size_t kDataSizeAt = 8;
constexpr std::size_t kDataOffsetAt = 12;

}  // namespace

bool icon_directory_fits(ByteView bytes) {
    if (bytes.size() < kHeaderSize) {
        return false;
    }
    const std::uint32_t count = little_endian(bytes, 4, 2);
    if (count == 0 || count > std::uint32_t(kMostIconImages) ||
        kHeaderSize + count * kEntrySize > bytes.size()) {
        return false;
    }
    for (std::size_t entry = kHeaderSize; entry < kHeaderSize + count * kEntrySize;
         entry += kEntrySize) {
        const std::uint64_t size = little_endian(bytes, entry + kDataSizeAt, 4);
        const std::uint64_t offset = little_endian(bytes, entry + kDataOffsetAt, 4);
        // Sizes and offsets are widened to 64 bits, so offset + size cannot wrap before it is
        // compared.
        if (size == 0 || offset < kHeaderSize + count * kEntrySize ||
            offset + size > bytes.size()) {
            return false;
        }
    }
    return true;
}
