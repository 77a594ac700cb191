#pragma once
// JPEG pictures decoded straight to the size of the box that shows them. libjpeg decodes in the
// DCT domain at the smallest scale M/8 that still covers the box, row by row into an area
// averager, so a big photo never exists at full size in memory; the Exif orientation is applied
// so a phone picture stands upright. Plain values only, for the Linux program (through
// pictures/jpeg/jpeg_decoder.h) and the Windows one alike.

#include <optional>

#include "pictures/pixels.h"
#include "platform/files.h"
#include "text/text.h"

// The size the picture is shown at naturally, after its Exif orientation; empty when the header
// does not read or the picture would be refused.
PictureSize jpeg_picture_size(ByteView bytes);

// The picture in `bytes` stretched to exactly `box` (aspect ratio not kept), opaque 0xFFRRGGBB;
// nothing when the bytes do not decode, the box is empty or absurdly large, or the picture would
// need unreasonable memory. A truncated file decodes as far as it goes.
std::optional<Pixels> decode_jpeg_pixels(ByteView bytes, PictureSize box);

// decode_jpeg_pixels read from the file as it decodes, so a photo of tens of megabytes is never
// held in memory whole.
std::optional<Pixels> decode_jpeg_file_pixels(const ReadableFile& file, PictureSize box);
