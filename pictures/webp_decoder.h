#pragma once
// WebP pictures through libwebp. A still picture is decoded straight to the size of its box by
// libwebp's own scaler, so a big one never exists at full size in memory; an animation gives
// its frames one at a time, each on the full canvas. The header's sizes are checked before any
// pixel is decoded.

#include <QImage>
#include <QSize>
#include <memory>

#include "pictures/animation/frame_player.h"
#include "text/text.h"

// The canvas size from the header alone; an invalid size when the header does not read or the
// picture would be refused.
QSize webp_picture_size(ByteView bytes);

// Whether the header reads and says the file is an animation.
bool webp_is_animated(ByteView bytes);

// The ICC profile of the ICCP chunk; empty when there is none or the file does not read.
ByteBlock webp_colour_profile(ByteView bytes);

// A still picture stretched to exactly `box` (aspect ratio not kept): premultiplied ARGB when
// the file has alpha, RGB32 otherwise. A null image when the bytes do not decode completely,
// the box is empty or the picture would need unreasonable memory.
QImage decode_webp_for_box(ByteView bytes, QSize box);

// The frames of an animation, reading a copy of `bytes`; nullptr when the animation is refused
// (broken, truncated, too big a canvas or too many frames). Frames come as premultiplied ARGB.
std::unique_ptr<FrameSequence> open_webp_animation(ByteView bytes);
