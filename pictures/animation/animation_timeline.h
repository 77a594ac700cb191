#pragma once
// An animation followed through time instead of played on a timer, for making a clip of it: the
// frame that shows at a given moment, with the frames, durations and passes the window's player
// shows.

#include <cstdint>
#include <memory>
#include <optional>

#include "pictures/animation/frame_sequence.h"

class AnimationTimeline {
  public:
    explicit AnimationTimeline(std::unique_ptr<FrameSequence> frames);

    // The frame showing `ms` milliseconds after the start (the last one stays once the
    // animation is over); null when its first frame does not decode. Quickest when the moments
    // come in order: an earlier one than the last reads the frames again from the first.
    const Pixels* at(std::int64_t ms);

  private:
    void restart();

    std::unique_ptr<FrameSequence> frames_;
    int passes_ = 0;
    bool over_ = false;
    std::optional<Pixels> shown_;
    std::int64_t shown_from_ = 0;
    std::int64_t shown_until_ = 0;
};
