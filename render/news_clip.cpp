#include "render/news_clip.h"

#include <algorithm>
#include <cmath>

#include "frame/frame_compositor.h"

namespace {

// The frames one pass takes: from entering to the step at which its end has left.
int frames_of_one_pass(int ticker_run) {
    return (ticker_run + kTickerPixelsPerFrame - 1) / kTickerPixelsPerFrame + 1;
}

}  // namespace

NewsClip::NewsClip(const FrameModel& frame, double seconds)
    : frame_(frame.still_copy()), ticker_run_(ticker_run(*frame_)) {
    frame_count_ = seconds > 0 ? std::max(1, int(std::lround(seconds * kClipFramesPerSecond)))
                               : std::max(kClipFramesPerSecond, frames_of_one_pass(ticker_run_));
}

QImage NewsClip::frame(int index) {
    const int pass = frames_of_one_pass(ticker_run_);
    const int scrolled = std::min((index % pass) * kTickerPixelsPerFrame, ticker_run_);
    return compose_frame(*frame_, scrolled);
}
