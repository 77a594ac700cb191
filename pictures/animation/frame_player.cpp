#include "pictures/animation/frame_player.h"

#include "platform/gui_timer.h"

namespace {

class FramePlayer final : public Animation {
  public:
    FramePlayer(std::unique_ptr<FrameSequence> frames, FrameSink sink)
        : frames_(std::move(frames)), sink_(std::move(sink)), timer_([this] { show_next(); }) {}

    // Shows the next frame and sets the timer for the one after; false when the animation is
    // over (or could not start).
    bool show_next() {
        std::optional<AnimationFrame> frame = next_played_frame(*frames_, passes_);
        if (!frame) {
            return false;
        }
        const int duration_ms = shown_duration_ms(frame->duration_ms);
        sink_(std::move(frame->pixels));
        timer_.start(duration_ms);
        return true;
    }

  private:
    std::unique_ptr<FrameSequence> frames_;
    FrameSink sink_;
    int passes_ = 0;
    GuiTimer timer_;  // declared last: stops before the rest goes
};

}  // namespace

std::unique_ptr<Animation> play_frames(std::unique_ptr<FrameSequence> frames, FrameSink sink) {
    auto player = std::make_unique<FramePlayer>(std::move(frames), std::move(sink));
    if (!player->show_next()) {
        return nullptr;
    }
    return player;
}
