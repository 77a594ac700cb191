#pragma once
// JPEG files of opaque pictures by libjpeg: baseline, JFIF, YCbCr with halved chroma (libjpeg's
// defaults), as the Linux program's Qt writer makes them.

#include "pictures/pixel_view.h"
#include "text/text.h"

// The picture at `quality` (1 to 100); empty when it has transparency, has no pixels, or libjpeg
// failed.
ByteBlock encode_jpeg(const PixelView& picture, int quality);
