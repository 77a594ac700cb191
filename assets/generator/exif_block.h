#pragma once
// The smallest Exif block a reader accepts without complaint: a big-endian TIFF header, IFD0
// with resolution, orientation "upright" and the pointer to an Exif IFD that states the version,
// the sRGB colour space and the pixel size.

#include <cstdint>
#include <vector>

namespace generator {

// The TIFF structure that follows "Exif\0\0" in the APP1 segment.
std::vector<std::uint8_t> make_exif_block(int width, int height);

}  // namespace generator
