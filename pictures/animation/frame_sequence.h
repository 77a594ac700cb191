#pragma once
// An animation's frames as plain pixels, decoded one at a time, with the rules both programs play
// them by: how long a frame stays up and what follows the last one.

#include <optional>

#include "pictures/pixels.h"

struct AnimationFrame {
    Pixels pixels;
    int duration_ms = 0;
};

// Frames decoded one at a time, in order.
class FrameSequence {
  public:
    FrameSequence() = default;
    virtual ~FrameSequence() = default;
    FrameSequence(const FrameSequence&) = delete;
    FrameSequence& operator=(const FrameSequence&) = delete;

    // The next frame of this pass; nothing after the last one or when a frame does not decode.
    virtual std::optional<AnimationFrame> next() = 0;
    // Back to the first frame for another pass.
    virtual void rewind() = 0;
    // How many passes the file asks for; 0 for ever.
    virtual int loop_count() const = 0;
};

// How long a frame stays up. Files made for the web often say 0 or 10 ms and rely on web
// browsers showing such frames for 100 ms; taken literally they would also keep the GUI thread
// busy decoding.
int shown_duration_ms(int duration_ms);

// The frame that follows the one shown last: the next of this pass or, after the last, the first
// of another pass when the file asks for one (`passes` counts the finished ones); nothing when the
// animation is over or a frame does not decode.
std::optional<AnimationFrame> next_played_frame(FrameSequence& frames, int& passes);
