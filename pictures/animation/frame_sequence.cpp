/*
 * Implements the two rules both the timer player and the timeline follow: what comes after a pass,
 * and how long a frame stays up.
 */
#include "pictures/animation/frame_sequence.h"

namespace {

constexpr int kShortestKeptDurationMs = 11;
constexpr int kDurationOfTooShortMs = 100;

}  // namespace

std::optional<AnimationFrame> next_played_frame(FrameSequence& frames, int& passes) {
    std::optional<AnimationFrame> frame = frames.next();
    if (frame) {
        return frame;
    }
    ++passes;
    const int loops = frames.loop_count();
    // With a loop count of 3, the third exhausted pass makes passes 3 and ends the animation; a
    // count of 0 never ends it.
    if (loops != 0 && passes >= loops) {
        return std::nullopt;
    }
    frames.rewind();
    return frames.next();
}

int shown_duration_ms(int duration_ms) {
    // Anything under 11 ms, including 0 and negatives, becomes 100 ms; 11 ms and more are kept.
    return duration_ms < kShortestKeptDurationMs ? kDurationOfTooShortMs : duration_ms;
}
