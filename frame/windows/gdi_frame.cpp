#include "frame/windows/gdi_frame.h"

#include "frame/frame_layout.h"
#include "pictures/jpeg/jpeg_box_decoder.h"

namespace {

std::optional<PixelView> shown_view(const std::optional<Pixels>& picture) {
    return picture ? std::optional<PixelView>(picture->view()) : std::nullopt;
}

}  // namespace

PictureSize box_size(Control box) {
    const Geometry rect = surface_rect_of(box);
    return {rect.width, rect.height};
}

GdiFrame::GdiFrame(Rgb background) : background_(background) {
    const ByteView band = control_spec(Control::画板1).picture();
    const PictureSize natural = jpeg_picture_size(band);
    if (natural.empty()) {
        return;
    }
    const Geometry placed = band_placement(natural.width, natural.height);
    band_ = decode_jpeg_pixels(band, {placed.width, placed.height});
    if (band_) {
        const Geometry canvas = surface_rect_of(Control::画板1);
        band_rect_ = {canvas.x + placed.x, canvas.y + placed.y, placed.width, placed.height};
    }
}

void GdiFrame::set_caption(Control control, const Text& text) {
    captions_.set_caption(control, text);
    changed();
}

void GdiFrame::set_shown(Control control, bool shown) {
    captions_.set_shown(control, shown);
    changed();
}

void GdiFrame::set_background(Rgb colour) {
    if (colour != background_) {
        background_ = colour;
        changed();
    }
}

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

bool GdiFrame::has_picture(Control box) const {
    return (box == Control::图片框主图 && main_) || (box == Control::图片框图中图 && inset_);
}

FramePictures GdiFrame::pictures() const {
    FramePictures pictures;
    pictures.band = shown_view(band_);
    pictures.band_rect = band_rect_;
    pictures.main = shown_view(main_);
    pictures.inset = shown_view(inset_);
    return pictures;
}

void GdiFrame::changed() {
    if (changed_) {
        changed_();
    }
}
