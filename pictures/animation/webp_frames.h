#pragma once
// Animated WebPs as a sequence of frames, each composed on the full canvas by libwebp's
// animation decoder, with the file's durations and loop count.

#include <memory>

#include "pictures/animation/frame_sequence.h"
#include "text/text.h"

// The frames of an animation, reading a copy of `bytes`; nullptr when the animation is refused
// (broken, truncated, too big a canvas or too many frames). Frames come premultiplied.
std::unique_ptr<FrameSequence> open_webp_animation(ByteView bytes);
