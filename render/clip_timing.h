#pragma once
// How a news clip runs through time, on every system: 25 frames a second, the ticker moving from
// right to left as on television, one pass of it the clip's natural length.

#include <cstdint>

#include "render/clip_frames.h"

// 100 pixels a second: about five of the ticker's characters, a calm broadcast pace that a
// viewer reads without effort; a whole pixel a frame keeps the motion even.
inline constexpr int kTickerPixelsPerFrame = 4;

class ClipTiming {
  public:
    // For a ticker that moves `ticker_run` pixels from entering to gone. `seconds` > 0 asks for
    // that length; otherwise the clip lasts one pass of the ticker (at least one second, for a
    // frame whose ticker is empty).
    ClipTiming(int ticker_run, double seconds);

    int frame_count() const { return frame_count_; }
    // How far the ticker has moved in frame `index`; a clip longer than one pass starts it again
    // once it has left.
    int ticker_scrolled(int index) const;
    // When frame `index` shows, from the clip's start.
    static std::int64_t milliseconds_at(int index);

  private:
    int ticker_run_;
    int frames_of_one_pass_;
    int frame_count_;
};
