#pragma once
// Animated GIFs as a sequence of frames read by giflib, one frame decoded at a time and each
// composed on the full canvas here: giflib gives a frame's own rectangle only, and how the
// previous frame is disposed of (left, cleared to transparency, or undone) is the player's part.

#include <memory>

#include "pictures/animation/frame_sequence.h"
#include "text/text.h"

// Whether `bytes` is a GIF with more than one image; a broken file is not.
bool gif_is_animated(ByteView bytes);

// The frames of a GIF, reading a copy of `bytes`; nullptr when giflib does not take them or the
// canvas is too big. Frames come premultiplied, the canvas transparent where nothing was drawn.
std::unique_ptr<FrameSequence> open_gif_frames(ByteView bytes);
