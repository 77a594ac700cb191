#include "pictures/picture_format.h"

#include <algorithm>

namespace {

// Shorter blocks are no picture at all, whatever they start with.
constexpr std::size_t kSignatureSize = 6;

bool starts_with(ByteView bytes, std::initializer_list<std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Icons and cursors share a header: reserved 0, a type word, then the little-endian image count.
bool icon_directory(ByteView bytes, std::uint8_t type) {
    const bool has_images = bytes[4] != 0 || bytes[5] != 0;
    return starts_with(bytes, {0x00, 0x00, type, 0x00}) && has_images;
}

// "RIFF", the little-endian size of what follows (not checked here: the decoder reads it), "WEBP".
bool webp_container(ByteView bytes) {
    return bytes.size() >= kSniffedBytes && starts_with(bytes, {'R', 'I', 'F', 'F'}) &&
           starts_with(bytes.subspan(8), {'W', 'E', 'B', 'P'});
}

// An ISO base media file opens with its file-type box: a four-byte size, "ftyp", then the major
// brand. Only the brands of still pictures and picture sequences count; a video's do not.
bool heif_container(ByteView bytes) {
    constexpr const char* kPictureBrands[] = {"heic", "heix", "heim", "heis", "hevc",
                                              "hevx", "mif1", "msf1", "avif", "avis"};
    if (bytes.size() < kSniffedBytes || !std::equal(bytes.begin() + 4, bytes.begin() + 8, "ftyp")) {
        return false;
    }
    const ByteView brand = bytes.subspan(8, 4);
    return std::any_of(
        std::begin(kPictureBrands), std::end(kPictureBrands),
        [&](const char* known) { return std::equal(brand.begin(), brand.end(), known); });
}

}  // namespace

PictureFormat sniff_picture_format(ByteView bytes) {
    if (bytes.size() < kSignatureSize) {
        return PictureFormat::none;
    }
    if (starts_with(bytes, {'B', 'M'})) {
        return PictureFormat::bmp;
    }
    if (starts_with(bytes, {0xFF, 0xD8})) {
        return PictureFormat::jpeg;
    }
    if (icon_directory(bytes, 0x01)) {
        return PictureFormat::icon;
    }
    if (icon_directory(bytes, 0x02)) {
        return PictureFormat::cursor;
    }
    if (starts_with(bytes, {'G', 'I', 'F', '8', '7', 'a'}) ||
        starts_with(bytes, {'G', 'I', 'F', '8', '9', 'a'})) {
        return PictureFormat::gif;
    }
    if (starts_with(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) {
        return PictureFormat::png;
    }
    if (webp_container(bytes)) {
        return PictureFormat::webp;
    }
    // Intel or Motorola byte order, then 42 in that order (big TIFF's 43 is not read).
    if (starts_with(bytes, {'I', 'I', 42, 0}) || starts_with(bytes, {'M', 'M', 0, 42})) {
        return PictureFormat::tiff;
    }
    if (heif_container(bytes)) {
        return PictureFormat::heif;
    }
    return PictureFormat::none;
}
