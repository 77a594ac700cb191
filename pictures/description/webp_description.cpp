/*
 * Appends an XMP chunk to a WebP file, sets the XMP flag in its VP8X header, and rewrites the RIFF
 * size to the new length. If the file already starts with VP8X, the flag is set in place. For a
 * simple file, simple_canvas reads the canvas from the VP8L or VP8 header, and extended_header
 * builds a VP8X chunk that goes before the image chunk. A file already flagged for XMP is refused,
 * as is one whose image header does not read.
 */
#include "pictures/description/webp_description.h"

#include <algorithm>
#include <optional>

#include "pictures/description/byte_order.h"

namespace {

constexpr std::size_t kFileHeaderSize = 12;  // "RIFF", the size of the rest, "WEBP"
constexpr std::size_t kChunkHeaderSize = 8;  // the FourCC and the size of the data
// The VP8X data is a flags byte, three reserved bytes, then width less one and height less one in
// 3 bytes each: 1 + 3 + 3 + 3.
constexpr std::size_t kExtendedHeaderDataSize = 10;
constexpr std::uint8_t kAlphaFlag = 0x10;
constexpr std::uint8_t kXmpFlag = 0x04;
// A canvas side is stored less one, in 24 bits.
constexpr std::uint32_t kLargestCanvasSide = 1u << 24;

struct Canvas {
    std::uint32_t width;
    std::uint32_t height;
    bool alpha;
};

bool fourcc_at(ByteView bytes, std::size_t at, std::string_view fourcc) {
    return std::equal(fourcc.begin(), fourcc.end(), bytes.begin() + std::ptrdiff_t(at));
}

// The canvas of a simple file from its one image chunk's header, which starts at `data`.
std::optional<Canvas> simple_canvas(ByteView webp, std::size_t data) {
    // The chunk's size field occupies the 4 bytes before its data. A size claiming more than the
    // file holds is rejected, so the header reads below stay inside the file.
    const std::size_t chunk_size = little_endian_at(webp, data - 4, 4);
    if (chunk_size > webp.size() - data) {
        return std::nullopt;
    }
    // In a VP8L header, a 0x2F signature byte is followed by width less one and height less one in
    // 14 bits each, then the alpha bit. For example, low 14 bits of 639 give a width of 640.
    if (fourcc_at(webp, data - kChunkHeaderSize, "VP8L") && chunk_size >= 5 && webp[data] == 0x2F) {
        const std::uint32_t bits = little_endian_at(webp, data + 1, 4);
        return Canvas{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1, ((bits >> 28) & 1) != 0};
    }
    // A key frame: its three-byte tag, the start code, then the sides in 14 bits each.
    if (fourcc_at(webp, data - kChunkHeaderSize, "VP8 ") && chunk_size >= 10 &&
        webp[data + 3] == 0x9D && webp[data + 4] == 0x01 && webp[data + 5] == 0x2A) {
        // VP8 stores each side as is, not less one, and the top two bits of each 16-bit field are
        // masked off. A side of 0 passes here and is rejected by the caller.
        return Canvas{little_endian_at(webp, data + 6, 2) & 0x3FFF,
                      little_endian_at(webp, data + 8, 2) & 0x3FFF, false};
    }
    return std::nullopt;
}

ByteBlock extended_header(const Canvas& canvas) {
    ByteBlock header;
    append_text("VP8X", header);
    append_little_endian(kExtendedHeaderDataSize, 4, header);
    // Carrying VP8L's alpha bit over keeps readers of the extended file aware of the alpha
    // channel.
    header.push_back(canvas.alpha ? kAlphaFlag : 0);
    header.insert(header.end(), {0, 0, 0});
    // The caller has kept each side within 1 to 2^24, so each side less one fits in the 3 bytes.
    append_little_endian(canvas.width - 1, 3, header);
    append_little_endian(canvas.height - 1, 3, header);
    return header;
}

ByteBlock xmp_chunk(std::string_view xmp_packet) {
    ByteBlock chunk;
    append_text("XMP ", chunk);
    // The size field gives the unpadded length. The pad byte is not counted.
    append_little_endian(std::uint32_t(xmp_packet.size()), 4, chunk);
    append_text(xmp_packet, chunk);
    if (xmp_packet.size() % 2 != 0) {
        chunk.push_back(0);  // chunks are padded to an even size
    }
    return chunk;
}

Failure not_webp(const char* why) {
    return make_failure(FailureKind::not_a_picture, {}, why);
}

}  // namespace

Result<ByteBlock> webp_with_xmp(ByteView webp, std::string_view xmp_packet) {
    const std::size_t first_data = kFileHeaderSize + kChunkHeaderSize;
    // The file must hold the 12-byte file header, a chunk header and 10 bytes of data. Its RIFF
    // size must equal the file size less the 8 bytes of "RIFF" and the size field itself.
    if (webp.size() < first_data + kExtendedHeaderDataSize || !fourcc_at(webp, 0, "RIFF") ||
        !fourcc_at(webp, 8, "WEBP") || little_endian_at(webp, 4, 4) != webp.size() - 8) {
        return not_webp("not a WebP file whose RIFF size is its own");
    }
    // The RIFF size after the header and the chunk must still fit its 32 bits.
    if (xmp_packet.size() > 0xFFFFFFFFu - webp.size() - 64) {
        return make_failure(FailureKind::refused, {}, "the description is too long for WebP");
    }
    // The copied size field is stale at this point. It is overwritten once everything has been
    // appended.
    ByteBlock described(webp.begin(), webp.begin() + kFileHeaderSize);
    if (fourcc_at(webp, kFileHeaderSize, "VP8X")) {
        // first_data is the VP8X chunk's flags byte.
        if (webp[first_data] & kXmpFlag) {
            return not_webp("a WebP that already has XMP");
        }
        described.insert(described.end(), webp.begin() + kFileHeaderSize, webp.end());
        described[first_data] |= kXmpFlag;
    } else {
        const std::optional<Canvas> canvas = simple_canvas(webp, first_data);
        if (!canvas || canvas->width == 0 || canvas->height == 0 ||
            canvas->width > kLargestCanvasSide || canvas->height > kLargestCanvasSide) {
            return not_webp("a WebP whose image header does not read");
        }
        const ByteBlock header = extended_header(*canvas);
        described.insert(described.end(), header.begin(), header.end());
        // The new header sits directly after the file header, so its flags byte is at first_data.
        described[first_data] |= kXmpFlag;
        described.insert(described.end(), webp.begin() + kFileHeaderSize, webp.end());
    }
    const ByteBlock xmp = xmp_chunk(xmp_packet);
    described.insert(described.end(), xmp.begin(), xmp.end());
    // Example: a 1000-byte simple file gains an 18-byte VP8X chunk and a 14-byte chunk for a
    // 5-byte packet, giving 1032 bytes and a RIFF size of 1024.
    const std::uint32_t riff_size = std::uint32_t(described.size() - 8);
    for (int i = 0; i < 4; ++i) {
        // The size is written byte by byte, little-endian, into bytes 4 to 7.
        described[4 + std::size_t(i)] = std::uint8_t(riff_size >> (8 * i));
    }
    return described;
}
