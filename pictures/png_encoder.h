#pragma once
// PNG files of opaque pictures by libpng: 8-bit RGB, not interlaced, with no chunks beyond the
// pixels', as the Linux program's Qt writer makes them.

#include "pictures/pixel_view.h"
#include "text/text.h"

// The picture at zlib's `compression_level` (0 to 9); empty when it has transparency, has no
// pixels, or libpng failed.
ByteBlock encode_png(const PixelView& picture, int compression_level);
