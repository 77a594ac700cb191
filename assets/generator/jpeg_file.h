#pragma once
// Encodes a drawn picture as a complete JPEG file whose header segments are chosen here, so that
// each built-in picture carries exactly the markers its catalogue entry names.

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace generator {

struct JpegSegments {
    bool jfif = true;                       // APP0 "JFIF"
    std::vector<std::uint8_t> exif;         // APP1 payload after "Exif\0\0"; empty = none
    std::vector<std::uint8_t> icc_profile;  // APP2 "ICC_PROFILE" payload; empty = none
};

struct JpegSettings {
    int quality = 90;
    // Full-resolution colour keeps thin coloured lines and small lettering clean.
    bool full_chroma = false;
};

// The whole file from FF D8 to FF D9, or nothing when the encoder failed.
std::optional<std::vector<std::uint8_t>> encode_jpeg(const QImage& picture,
                                                     const JpegSegments& segments,
                                                     const JpegSettings& settings);

}  // namespace generator
