/*
 * Wraps a frame sequence so that each frame is scaled to a box, and colour-converted when a
 * conversion is given, as it is decoded. Rewinds and the loop count go straight through to the
 * wrapped sequence, so the playing rules see the same passes as the source.
 */
#include "pictures/animation/frames_for_box.h"

#include "pictures/pixel_scaling.h"

namespace {

class FramesForBox final : public FrameSequence {
  public:
    FramesForBox(std::unique_ptr<FrameSequence> frames, PictureSize box,
                 std::shared_ptr<const SrgbConversion> colour)
        : frames_(std::move(frames)), box_(box), colour_(std::move(colour)) {}

    std::optional<AnimationFrame> next() override {
        std::optional<AnimationFrame> frame = frames_->next();
        if (!frame) {
            return std::nullopt;
        }
        // A frame that cannot be scaled returns nothing, which callers take the same way as the
        // end of a pass.
        std::optional<Pixels> scaled = scaled_to_box(frame->pixels, box_);
        if (!scaled) {
            return std::nullopt;
        }
        if (colour_ != nullptr) {
            colour_->apply(*scaled);
        }
        // The source duration is kept, so scaling never changes the timing.
        return AnimationFrame{std::move(*scaled), frame->duration_ms};
    }
    void rewind() override { frames_->rewind(); }
    int loop_count() const override { return frames_->loop_count(); }

  private:
    std::unique_ptr<FrameSequence> frames_;
    PictureSize box_;
    std::shared_ptr<const SrgbConversion> colour_;
};

}  // namespace

std::unique_ptr<FrameSequence> frames_for_box(std::unique_ptr<FrameSequence> frames,
                                              PictureSize box,
                                              std::shared_ptr<const SrgbConversion> colour) {
    // A null sequence gives null, so a failed open passes through with no wrapper.
    if (frames == nullptr) {
        return nullptr;
    }
    return std::make_unique<FramesForBox>(std::move(frames), box, std::move(colour));
}
