/*
 * A news clip drawn with GDI from a frame's captions and its own copies of the band, main and
 * inset pictures. make() builds it and gives null if any picture the frame has failed to copy, or
 * if the surface was not made. frame() replaces the animated boxes' pictures for that frame's
 * time, composes the whole surface with the ticker scrolled, and returns a view of the frame's
 * rows within it.
 */
#include "render/windows/gdi_news_clip.h"

#include "frame/alt_text.h"
#include "frame/frame_layout.h"

namespace {

// An absent view gives nothing, and so does a failed copy; make() tells these apart by checking
// the source.
std::optional<Pixels> copied(const std::optional<PixelView>& view) {
    return view ? Pixels::copy_of(*view) : std::nullopt;
}

std::optional<PixelView> view_of(const std::optional<Pixels>& pixels) {
    return pixels ? std::optional<PixelView>(pixels->view()) : std::nullopt;
}

}  // namespace

std::string GdiNewsClip::description() const {
    return frame_alt_text(captions_);
}

GdiNewsClip::GdiNewsClip(const GdiFrame& frame, const FramePictures& pictures, double seconds)
    : captions_(frame.captions()),
      background_(frame.background()),
      band_rect_(pictures.band_rect),
      band_(copied(pictures.band)),
      main_(copied(pictures.main)),
      inset_(copied(pictures.inset)),
      timing_(gdi_ticker_run(captions_), seconds),
      surface_(GdiSurface::make(kFrameWidth, kSurfaceHeight)) {
    // Only the main and inset boxes are replayed.
    for (const Control box : {Control::图片框主图, Control::图片框图中图}) {
        if (std::unique_ptr<FrameSequence> frames = frame.replay_picture(box)) {
            playing_.push_back({box, AnimationTimeline(std::move(frames))});
        }
    }
}

// Any control other than the main picture maps to the inset. Only the two boxes above are ever
// passed in.
std::optional<Pixels>& GdiNewsClip::box(Control box) {
    return box == Control::图片框主图 ? main_ : inset_;
}

std::unique_ptr<GdiNewsClip> GdiNewsClip::make(const GdiFrame& frame, double seconds) {
    const FramePictures pictures = frame.pictures();
    std::unique_ptr<GdiNewsClip> clip(new GdiNewsClip(frame, pictures, seconds));
    // Whole when every picture the frame has was copied. A frame without an inset, for example,
    // needs only band and main.
    const bool copied_whole = (clip->band_ || !pictures.band) && (clip->main_ || !pictures.main) &&
                              (clip->inset_ || !pictures.inset);
    return copied_whole && clip->surface_ != nullptr ? std::move(clip) : nullptr;
}

PixelView GdiNewsClip::frame(int index) {
    const std::uint32_t background = packed_rgb(background_);
    for (PlayingBox& playing : playing_) {
        // A frame that does not decode keeps the one shown before it.
        if (const Pixels* shown = playing.timeline.at(ClipTiming::milliseconds_at(index))) {
            // shown is const, so its pixels are copied and the copy is laid over the background
            // colour. A failed copy ends the frame with an empty view.
            std::optional<Pixels> laid = Pixels::copy_of(shown->view());
            if (!laid) {
                return {};
            }
            laid->lay_over_background(background);
            // The box keeps this picture on later frames until its timeline gives another.
            box(playing.box) = std::move(laid);
        }
    }
    const FramePictures pictures{view_of(band_), band_rect_, view_of(main_), view_of(inset_)};
    if (!gdi_compose_surface(captions_, pictures, background_, *surface_,
                             timing_.ticker_scrolled(index))) {
        return {};  // GDI had no font or bitmap to give
    }
    const std::uint32_t* frame_rows =
        surface_->pixels().data() + std::size_t(kMainPictureRowsAboveFrame) * kFrameWidth;
    return {frame_rows, kFrameWidth, kFrameHeight, std::size_t(kFrameWidth), false};
}
