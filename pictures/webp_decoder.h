#pragma once
// WebP pictures through libwebp. A still picture is decoded straight to the size of its box by
// libwebp's own scaler, so a big one never exists at full size in memory. The header's sizes are
// checked before any pixel is decoded. Animations are read by pictures/animation/webp_frames.h.

#include <optional>

#include "pictures/pixels.h"
#include "text/text.h"

// The canvas size from the header alone; empty when the header does not read or the picture
// would be refused.
PictureSize webp_picture_size(ByteView bytes);

// Whether the header reads and says the file is an animation.
bool webp_is_animated(ByteView bytes);

// The ICC profile of the ICCP chunk; empty when there is none or the file does not read.
ByteBlock webp_colour_profile(ByteView bytes);

// A still picture stretched to exactly `box` (aspect ratio not kept) and converted to sRGB:
// premultiplied when the file has alpha, opaque otherwise. Nothing when the bytes do not decode
// completely, the box is empty or the picture would need unreasonable memory.
std::optional<Pixels> decode_webp_pixels(ByteView bytes, PictureSize box);
