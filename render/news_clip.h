#pragma once
// A news clip: the frame as a moving picture at 25 frames a second, its ticker running from right
// to left as on television and its animated pictures playing on. One pass of the ticker is the
// clip's natural length.

#include <QImage>
#include <memory>
#include <vector>

#include "frame/frame_model.h"
#include "pictures/animation/animation_timeline.h"
#include "render/clip_timing.h"

class NewsClip : public ClipFrames {
  public:
    // Of `frame` as it is now; it may go on changing afterwards. `seconds` > 0 asks for that
    // length; otherwise the clip lasts one pass of the ticker (at least one second, for a frame
    // whose ticker is empty).
    NewsClip(const FrameModel& frame, double seconds);

    int frame_count() const override { return timing_.frame_count(); }
    // A clip longer than one pass starts the ticker again once it has left. Quickest when asked
    // in order.
    PixelView frame(int index) override;
    std::string description() const override;

  private:
    struct PlayingBox {
        Control box;
        AnimationTimeline timeline;
    };

    std::unique_ptr<FrameModel> frame_;
    std::vector<PlayingBox> playing_;
    ClipTiming timing_;
    // The frame last composed: frame() hands out its pixels in place.
    QImage shown_;
};
