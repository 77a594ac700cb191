#include "pictures/description/jpeg_description.h"

#include <optional>

#include "pictures/description/byte_order.h"

namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kApp0 = 0xE0;
constexpr std::uint8_t kApp1 = 0xE1;
// A segment's length counts itself (two bytes) and is at most 65535.
constexpr std::size_t kLargestSegmentData = 65535 - 2;

constexpr std::string_view kExifName{"Exif\0\0", 6};
constexpr std::string_view kXmpName{"http://ns.adobe.com/xap/1.0/\0", 29};

constexpr std::uint16_t kImageDescriptionTag = 0x010E;
constexpr std::uint16_t kAsciiType = 2;
// The TIFF header (8 bytes), then the one IFD: its entry count, one entry and the next IFD's
// offset; the text follows it.
constexpr std::uint32_t kFirstIfdOffset = 8;
constexpr std::uint32_t kTextOffset = kFirstIfdOffset + 2 + 12 + 4;
// A value of up to four bytes is kept in its entry instead of at an offset.
constexpr std::size_t kLargestValueInEntry = 4;

// Exif with IFD0's ImageDescription alone, little-endian. The text is UTF-8. The field's type is
// ASCII, but the frame's descriptions are Chinese; UTF-8 is what phones and editing tools write
// there for text beyond ASCII and what readers that go beyond ASCII assume (exiftool among them),
// while ASCII text reads the same either way. Exif 3.0's UTF-8 type would say so outright, but
// older readers, which are most of them, skip a field of a type they do not know.
ByteBlock exif_payload(std::string_view utf8) {
    const std::size_t count = utf8.size() + 1;  // with its ending zero
    ByteBlock exif;
    append_text(kExifName, exif);
    append_text("II*", exif);
    exif.push_back(0);
    append_little_endian(kFirstIfdOffset, 4, exif);
    append_little_endian(1, 2, exif);
    append_little_endian(kImageDescriptionTag, 2, exif);
    append_little_endian(kAsciiType, 2, exif);
    append_little_endian(std::uint32_t(count), 4, exif);
    ByteBlock value;
    append_text(utf8, value);
    value.push_back(0);
    if (count <= kLargestValueInEntry) {
        value.resize(kLargestValueInEntry, 0);
        exif.insert(exif.end(), value.begin(), value.end());
        append_little_endian(0, 4, exif);  // no next IFD
    } else {
        append_little_endian(kTextOffset, 4, exif);
        append_little_endian(0, 4, exif);  // no next IFD
        exif.insert(exif.end(), value.begin(), value.end());
    }
    return exif;
}

ByteBlock xmp_payload(std::string_view xmp_packet) {
    ByteBlock xmp;
    append_text(kXmpName, xmp);
    append_text(xmp_packet, xmp);
    return xmp;
}

Result<ByteBlock> app1_segment(const ByteBlock& payload) {
    if (payload.size() > kLargestSegmentData) {
        return make_failure(FailureKind::refused, {},
                            "the description is too long for a JPEG segment");
    }
    ByteBlock segment{kMarker, kApp1};
    append_big_endian(std::uint32_t(payload.size() + 2), 2, segment);
    segment.insert(segment.end(), payload.begin(), payload.end());
    return segment;
}

// Where the segments go: after the start of image and the APP0 segments (JFIF and its extension),
// which must come first. Nothing when the bytes do not start as a JPEG or an APP0 runs past them.
std::optional<std::size_t> after_app0_segments(ByteView jpeg) {
    if (jpeg.size() < 4 || jpeg[0] != kMarker || jpeg[1] != kStartOfImage) {
        return std::nullopt;
    }
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == kMarker && jpeg[at + 1] == kApp0) {
        const std::size_t length = big_endian_at(jpeg, at + 2, 2);
        if (length < 2 || length > jpeg.size() - at - 2) {
            return std::nullopt;
        }
        at += 2 + length;
    }
    return at < jpeg.size() ? std::optional(at) : std::nullopt;
}

}  // namespace

Result<ByteBlock> jpeg_with_description(ByteView jpeg, std::string_view utf8_description,
                                        std::string_view xmp_packet) {
    const std::optional<std::size_t> insert_at = after_app0_segments(jpeg);
    if (!insert_at) {
        return make_failure(FailureKind::not_a_picture, {}, "not a JPEG file");
    }
    Result<ByteBlock> exif = app1_segment(exif_payload(utf8_description));
    if (!exif) {
        return exif;
    }
    Result<ByteBlock> xmp = app1_segment(xmp_payload(xmp_packet));
    if (!xmp) {
        return xmp;
    }
    ByteBlock described;
    described.reserve(jpeg.size() + exif->size() + xmp->size());
    described.insert(described.end(), jpeg.begin(), jpeg.begin() + *insert_at);
    described.insert(described.end(), exif->begin(), exif->end());
    described.insert(described.end(), xmp->begin(), xmp->end());
    described.insert(described.end(), jpeg.begin() + *insert_at, jpeg.end());
    return described;
}
