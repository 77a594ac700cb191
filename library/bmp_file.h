#pragma once
// The saved frame's file: an uncompressed 24-bit BMP (14-byte file header, 40-byte information
// header, rows bottom first as blue, green, red, each padded with zeros to a multiple of four).

#include <cstddef>
#include <cstdint>

#include "text/text.h"

// `pixels` holds `height` rows of `width` 32-bit pixels 0xAARRGGBB in native byte order (Qt's
// RGB32), `stride` bytes apart, top row first; alpha is dropped. Gives an empty block when the
// sizes are not positive, the stride is too short, or the file would not fit BMP's 32-bit sizes.
ByteBlock encode_bmp24(int width, int height, const std::uint8_t* pixels, std::size_t stride);
