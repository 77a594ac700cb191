#pragma once
// Lossless WebP files of opaque pictures by libwebp's encoder, at the effort the Linux program's
// Qt writer uses (quality 100, which it turns lossless).

#include "pictures/pixel_view.h"
#include "text/text.h"

// Empty when the picture has transparency, has no pixels, or libwebp failed.
ByteBlock encode_lossless_webp(const PixelView& picture);
