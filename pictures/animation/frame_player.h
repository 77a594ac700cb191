#pragma once
// Plays a sequence of decoded frames on a timer of the GUI thread: each frame is shown for its
// own duration, and the sequence is played as many times as it asks. For formats whose library
// decodes frames but does not play them.

#include <memory>

#include "pictures/animation/animation.h"
#include "pictures/animation/frame_sequence.h"

// Starts playing at once: the first frame reaches the sink before this returns. nullptr when
// the first frame does not decode. After the last pass the last frame stays.
std::unique_ptr<Animation> play_frames(std::unique_ptr<FrameSequence> frames, FrameSink sink);
