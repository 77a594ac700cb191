#pragma once
// PNG pictures decoded straight to the size of the box that shows them. libpng hands over one
// row at a time and each goes into an area averager, so a big screenshot never exists at full
// size in memory (interlaced files are the exception: they keep half the picture, bounded).

#include <optional>

#include "pictures/pixels.h"
#include "platform/files.h"
#include "text/text.h"

// The picture's size from its header alone; empty when the header does not read or the picture
// would be refused.
PictureSize png_picture_size(ByteView bytes);

// The picture in `bytes` stretched to exactly `box` (aspect ratio not kept), converted to sRGB:
// opaque for an opaque picture, premultiplied for one with an alpha channel or a transparent
// colour. Nothing when the bytes do not decode to their end (a truncated file shows nothing),
// the box is empty or absurdly large, or the picture would need unreasonable memory.
std::optional<Pixels> decode_png_pixels(ByteView bytes, PictureSize box);

// The same, read from the file as it decodes, so a big picture is never held in memory whole.
std::optional<Pixels> decode_png_file_pixels(const ReadableFile& file, PictureSize box);
