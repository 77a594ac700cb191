/*
 * Finds the frame showing at a moment by stepping the shared playing rules forward until the
 * moment falls inside the current frame's span, from shown_from_ up to shown_until_.
 */
#include "pictures/animation/animation_timeline.h"

AnimationTimeline::AnimationTimeline(std::unique_ptr<FrameSequence> frames)
    : frames_(std::move(frames)) {
    restart();
}

void AnimationTimeline::restart() {
    frames_->rewind();
    passes_ = 0;
    over_ = false;
    shown_.reset();
    shown_from_ = 0;
    shown_until_ = 0;
}

const Pixels* AnimationTimeline::at(std::int64_t ms) {
    // An earlier moment cannot be reached going forward, so the frames are read again from the
    // first.
    if (ms < shown_from_) {
        restart();
    }
    // Every frame lasts at least shown_duration_ms's floor, so this loop is short.
    while (!over_ && ms >= shown_until_) {
        std::optional<AnimationFrame> frame = next_played_frame(*frames_, passes_);
        if (!frame) {
            over_ = true;
            break;
        }
        shown_ = std::move(frame->pixels);
        // Frames sit end to end: a 10 ms frame starting at 0 takes 100 ms after shown_duration_ms,
        // so the next one starts at 100.
        shown_from_ = shown_until_;
        shown_until_ += shown_duration_ms(frame->duration_ms);
    }
    return shown_ ? &*shown_ : nullptr;
}
