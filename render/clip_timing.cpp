/*
 * Works out a clip's frame count and each frame's ticker offset from the ticker's run and the
 * asked length.
 */
#include "render/clip_timing.h"

#include <algorithm>
#include <cmath>

// frame_count_ reads frames_of_one_pass_, which declaration order initialises first. With a
// 210-pixel run, one pass is (210+3)/4+1 = 54 frames. With no length, the clip is max(25, 54) = 54
// frames; 2.5 seconds gives lround(62.5) = 63.
ClipTiming::ClipTiming(int ticker_run, double seconds)
    : ticker_run_(ticker_run),
      // From entering to the step at which its end has left.
      frames_of_one_pass_((ticker_run + kTickerPixelsPerFrame - 1) / kTickerPixelsPerFrame + 1),
      frame_count_(seconds > 0 ? std::max(1, int(std::lround(seconds * kClipFramesPerSecond)))
                               : std::max(kClipFramesPerSecond, frames_of_one_pass_)) {}

int ClipTiming::ticker_scrolled(int index) const {
    // In that example, frame 53 is clamped from 212 to 210, and frame 54 starts the next pass at
    // 0.
    return std::min((index % frames_of_one_pass_) * kTickerPixelsPerFrame, ticker_run_);
}

std::int64_t ClipTiming::milliseconds_at(int index) {
    return std::int64_t(index) * 1000 / kClipFramesPerSecond;
}
