/*
 * Inserts two uncompressed iTXt chunks into a PNG, one holding the description and one holding the
 * XMP packet, directly after the IHDR chunk, and copies every other byte unchanged. starts_as_png
 * first checks the signature and a 13-byte IHDR. international_text_chunk then builds each chunk
 * with its length field and a CRC from png_crc. If either chunk cannot be built, the whole call
 * fails and nothing is returned.
 */
#include "pictures/description/png_description.h"

#include <algorithm>
#include <array>
#include <limits>

#include "pictures/description/byte_order.h"

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The sum is 33. That is the offset where the chunk after IHDR begins, so it is where the two new
// chunks are inserted.
constexpr std::size_t kHeaderChunkEnd = 8 + 4 + 4 + 13 + 4;  // signature, IHDR with its CRC
// A chunk's length field is at most 2^31 - 1.
constexpr std::size_t kLargestChunkData = std::numeric_limits<std::int32_t>::max();

// The CRC-32 PNG puts after each chunk, over its type and data.
std::uint32_t png_crc(ByteView bytes) {
    // This is a function-local static, so the 256-entry table is built once, on the first call,
    // and reused after that.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> made{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            made[n] = c;
        }
        return made;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// An uncompressed iTXt chunk with no language tag and no translated keyword.
Result<ByteBlock> international_text_chunk(std::string_view keyword, std::string_view utf8) {
    ByteBlock data;
    // The type is written into `data` first so that one png_crc call covers both type and data.
    // The length written below leaves those 4 bytes out.
    append_text("iTXt", data);
    append_text(keyword, data);
    data.insert(data.end(), {0, 0, 0, 0, 0});  // keyword's end, not compressed, method, two ends
    // The limit is compared against the room left after the header bytes, so the 32-bit length
    // field cannot exceed PNG's maximum. With "Description" (11 bytes), the header bytes come to 4
    // + 11 + 5 = 20, so the length is 16 plus the text's size.
    if (utf8.size() > kLargestChunkData - (data.size() - 4)) {
        return make_failure(FailureKind::refused, {}, "the description is too long for PNG");
    }
    append_text(utf8, data);
    ByteBlock chunk;
    // The extra 8 bytes are the length field in front of `data` and the CRC after it.
    chunk.reserve(data.size() + 8);
    append_big_endian(std::uint32_t(data.size() - 4), 4, chunk);
    chunk.insert(chunk.end(), data.begin(), data.end());
    append_big_endian(png_crc(view_of(data)), 4, chunk);
    return chunk;
}

bool starts_as_png(ByteView png) {
    // The size must be strictly greater than 33, so at least one byte follows IHDR.
    return png.size() > kHeaderChunkEnd &&
           std::equal(kSignature.begin(), kSignature.end(), png.begin()) &&
           big_endian_at(png, 8, 4) == 13 && big_endian_at(png, 12, 4) == 0x49484452;  // "IHDR"
}

}  // namespace

Result<ByteBlock> png_with_description(ByteView png, std::string_view utf8_description,
                                       std::string_view xmp_packet) {
    if (!starts_as_png(png)) {
        return make_failure(FailureKind::not_a_picture, {}, "not a PNG that starts with IHDR");
    }
    Result<ByteBlock> description = international_text_chunk("Description", utf8_description);
    if (!description) {
        return description;
    }
    Result<ByteBlock> xmp = international_text_chunk("XML:com.adobe.xmp", xmp_packet);
    if (!xmp) {
        return xmp;
    }
    ByteBlock described;
    described.reserve(png.size() + description->size() + xmp->size());
    described.insert(described.end(), png.begin(), png.begin() + kHeaderChunkEnd);
    described.insert(described.end(), description->begin(), description->end());
    described.insert(described.end(), xmp->begin(), xmp->end());
    described.insert(described.end(), png.begin() + kHeaderChunkEnd, png.end());
    return described;
}
