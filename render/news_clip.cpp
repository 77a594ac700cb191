#include "render/news_clip.h"

#include <algorithm>
#include <cmath>

#include "frame/frame_compositor.h"
#include "frame/frame_layout.h"
#include "pictures/qt_pixels.h"

namespace {

// The frames one pass takes: from entering to the step at which its end has left.
int frames_of_one_pass(int ticker_run) {
    return (ticker_run + kTickerPixelsPerFrame - 1) / kTickerPixelsPerFrame + 1;
}

}  // namespace

NewsClip::NewsClip(const FrameModel& frame, double seconds)
    : frame_(frame.still_copy()), ticker_run_(ticker_run(*frame_)) {
    for (const ControlSpec& row : control_table()) {
        if (row.kind == ControlKind::picture_box && is_frame_control(row.name)) {
            if (std::unique_ptr<FrameSequence> frames = frame.replay_picture(row.name)) {
                playing_.push_back({row.name, AnimationTimeline(std::move(frames))});
            }
        }
    }
    frame_count_ = seconds > 0 ? std::max(1, int(std::lround(seconds * kClipFramesPerSecond)))
                               : std::max(kClipFramesPerSecond, frames_of_one_pass(ticker_run_));
}

PixelView NewsClip::frame(int index) {
    const int pass = frames_of_one_pass(ticker_run_);
    const int scrolled = std::min((index % pass) * kTickerPixelsPerFrame, ticker_run_);
    const std::int64_t ms = std::int64_t(index) * 1000 / kClipFramesPerSecond;
    for (PlayingBox& playing : playing_) {
        // A frame that does not decode keeps the one shown before it.
        if (const Pixels* shown = playing.timeline.at(ms)) {
            frame_->set_picture(playing.box, show_frame(qimage_view_of(*shown).copy()));
        }
    }
    shown_ = compose_frame(*frame_, scrolled);
    return pixel_view_of(shown_);
}
