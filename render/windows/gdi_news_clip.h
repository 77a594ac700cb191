#pragma once
// A news clip of the GDI frame (Windows): the frame composed by GDI as the window composes it, its
// ticker scrolled frame by frame and its animated pictures playing on from their start, as the
// Linux clip does (render/clip_timing.h).

#include <memory>
#include <optional>
#include <vector>

#include "frame/windows/gdi_frame.h"
#include "pictures/animation/animation_timeline.h"
#include "platform/windows/gdi_surface.h"
#include "render/clip_timing.h"

class GdiNewsClip final : public ClipFrames {
  public:
    // Of `frame` as it is now: its captions and pictures are copied, so the window may go on
    // changing it while the clip is written. Nothing when the memory or GDI's surface cannot be
    // had.
    static std::unique_ptr<GdiNewsClip> make(const GdiFrame& frame, double seconds);

    int frame_count() const override { return timing_.frame_count(); }
    PixelView frame(int index) override;
    std::string description() const override;

  private:
    GdiNewsClip(const GdiFrame& frame, const FramePictures& pictures, double seconds);
    std::optional<Pixels>& box(Control box);

    struct PlayingBox {
        Control box;
        AnimationTimeline timeline;
    };

    FrameCaptions captions_;
    Rgb background_;
    Geometry band_rect_;
    std::optional<Pixels> band_;
    std::optional<Pixels> main_;
    std::optional<Pixels> inset_;
    std::vector<PlayingBox> playing_;
    ClipTiming timing_;
    std::unique_ptr<GdiSurface> surface_;
};
