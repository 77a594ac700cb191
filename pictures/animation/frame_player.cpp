#include "pictures/animation/frame_player.h"

#include <QTimer>

namespace {

constexpr int kShortestKeptDurationMs = 11;
constexpr int kDurationOfTooShortMs = 100;

class FramePlayer final : public Animation {
  public:
    FramePlayer(std::unique_ptr<FrameSequence> frames, FrameSink sink)
        : frames_(std::move(frames)), sink_(std::move(sink)) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { show_next(); });
    }

    // Shows the next frame and sets the timer for the one after; false when the animation is
    // over (or could not start).
    bool show_next() {
        const std::optional<AnimationFrame> frame = next_played_frame(*frames_, passes_);
        if (!frame) {
            return false;
        }
        sink_(frame->image);
        timer_.start(shown_duration_ms(frame->duration_ms));
        return true;
    }

  private:
    std::unique_ptr<FrameSequence> frames_;
    FrameSink sink_;
    int passes_ = 0;
    QTimer timer_;  // declared last: stops before the rest goes
};

}  // namespace

std::optional<AnimationFrame> next_played_frame(FrameSequence& frames, int& passes) {
    std::optional<AnimationFrame> frame = frames.next();
    if (frame) {
        return frame;
    }
    ++passes;
    const int loops = frames.loop_count();
    if (loops != 0 && passes >= loops) {
        return std::nullopt;
    }
    frames.rewind();
    return frames.next();
}

int shown_duration_ms(int duration_ms) {
    return duration_ms < kShortestKeptDurationMs ? kDurationOfTooShortMs : duration_ms;
}

std::unique_ptr<Animation> play_frames(std::unique_ptr<FrameSequence> frames, FrameSink sink) {
    auto player = std::make_unique<FramePlayer>(std::move(frames), std::move(sink));
    if (!player->show_next()) {
        return nullptr;
    }
    return player;
}
