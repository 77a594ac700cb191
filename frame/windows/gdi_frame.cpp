/*
 * Holds the frame's state for composition. The setters change captions, shown flags, the
 * background and the two picture boxes, and each real change calls the one listener set by
 * on_changed. pictures() gathers views of the shared band and of the boxes' pixels into
 * FramePictures. It blocks on the band's future, so the first call waits for the decode the
 * constructor started. The views point into the kept Pixels, so a later set_picture or
 * copy_pictures_of replaces what they show.
 */
#include "frame/windows/gdi_frame.h"

#include "frame/frame_layout.h"
#include "pictures/jpeg/jpeg_box_decoder.h"

namespace {

// An absent picture gives an absent view, whose box the compositor leaves in the background
// colour.
std::optional<PixelView> shown_view(const std::optional<Pixels>& picture) {
    return picture ? std::optional<PixelView>(picture->view()) : std::nullopt;
}

}  // namespace

// The control's rectangle on the surface gives the size its picture is decoded for.
PictureSize box_size(Control box) {
    const Geometry rect = surface_rect_of(box);
    return {rect.width, rect.height};
}

// Either policy: where no thread can be started, the band is decoded when it is first needed.
GdiFrame::GdiFrame(Rgb background)
    : background_(background),
      band_(std::async(std::launch::async | std::launch::deferred, &GdiFrame::shared_band)) {}

// One decode for every frame of the process, since the band never changes: a batch makes a frame
// per line, and the band's colour profile alone is costly to apply. Frames made meanwhile wait
// for the first. The thread is each frame's own, joined with it, never at the program's exit.
const GdiFrame::Band* GdiFrame::shared_band() {
    static const Band band = decode_band();
    return &band;
}

GdiFrame::Band GdiFrame::decode_band() {
    const ByteView bytes = control_spec(Control::画板1).picture();
    const PictureSize natural = jpeg_picture_size(bytes);
    // A band whose header gives no size stays empty: no pixels and a zero rect.
    if (natural.empty()) {
        return {};
    }
    // band_placement's offset is relative to the canvas, hence the canvas origin added below; the
    // decode targets the placed size directly.
    const Geometry placed = band_placement(natural.width, natural.height);
    Band band{decode_jpeg_pixels(bytes, {placed.width, placed.height}), {}};
    // A failed decode leaves the rect zero as well.
    if (band.pixels) {
        const Geometry canvas = surface_rect_of(Control::画板1);
        band.rect = {canvas.x + placed.x, canvas.y + placed.y, placed.width, placed.height};
    }
    return band;
}

void GdiFrame::set_caption(Control control, const Text& text) {
    if (captions_.caption(control) != text) {
        captions_.set_caption(control, text);
        changed();
    }
}

void GdiFrame::set_shown(Control control, bool shown) {
    if (captions_.shown(control) != shown) {
        captions_.set_shown(control, shown);
        changed();
    }
}

void GdiFrame::set_background(Rgb colour) {
    if (colour != background_) {
        background_ = colour;
        changed();
    }
}

// Only the two picture boxes have storage; any other control gives null, which set_picture
// ignores.
std::optional<Pixels>* GdiFrame::box(Control box) {
    switch (box) {
        case Control::图片框主图:
            return &main_;
        case Control::图片框图中图:
            return &inset_;
        default:
            return nullptr;
    }
}

void GdiFrame::set_picture(Control box, std::optional<Pixels> picture) {
    if (std::optional<Pixels>* kept = this->box(box); kept != nullptr) {
        *kept = std::move(picture);
        changed();
    }
}

// Replays for other controls are dropped, and no listener is told here.
void GdiFrame::set_replay(Control box, PictureReplay replay) {
    if (box == Control::图片框主图) {
        main_replay_ = std::move(replay);
    } else if (box == Control::图片框图中图) {
        inset_replay_ = std::move(replay);
    }
}

std::unique_ptr<FrameSequence> GdiFrame::replay_picture(Control box) const {
    const PictureReplay& replay = box == Control::图片框主图     ? main_replay_
                                  : box == Control::图片框图中图 ? inset_replay_
                                                                 : PictureReplay();
    // An empty replay, from a still picture or any control other than the two boxes, gives
    // nullptr.
    return replay ? replay() : nullptr;
}

void GdiFrame::copy_pictures_of(const GdiFrame& source) {
    // Deep copies, so later changes to the source's pixels do not reach this frame; the listener
    // is told once, after both boxes.
    const auto copied = [](const std::optional<Pixels>& pixels) {
        return pixels ? Pixels::copy_of(pixels->view()) : std::nullopt;
    };
    main_ = copied(source.main_);
    inset_ = copied(source.inset_);
    main_replay_ = source.main_replay_;
    inset_replay_ = source.inset_replay_;
    changed();
}

bool GdiFrame::has_picture(Control box) const {
    return (box == Control::图片框主图 && main_) || (box == Control::图片框图中图 && inset_);
}

FramePictures GdiFrame::pictures() const {
    FramePictures pictures;
    // get() blocks until the band decode has finished; the pointer is to the process-wide static,
    // so it stays valid.
    const Band& band = *band_.get();
    pictures.band = shown_view(band.pixels);
    pictures.band_rect = band.rect;
    pictures.main = shown_view(main_);
    pictures.inset = shown_view(inset_);
    return pictures;
}

void GdiFrame::changed() {
    // With no listener set, changes go untold.
    if (changed_) {
        changed_();
    }
}
