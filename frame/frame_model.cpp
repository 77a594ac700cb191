#include "frame/frame_model.h"

#include <QGuiApplication>
#include <QPalette>
#include <QtMath>

#include "frame/fonts.h"
#include "frame/frame_layout.h"

FrameModel::FrameModel(QColor background) : background_(std::move(background)) {
    register_font_substitutions();
    for (const ControlSpec& row : control_table()) {
        if (is_frame_control(row.name)) {
            boxes_[row.name];
        }
    }
}

FrameModel::FrameModel() : FrameModel(QGuiApplication::palette().color(QPalette::Button)) {}

FrameModel::Pictures& FrameModel::box(Control control) {
    return boxes_.at(control);
}

const FrameModel::Pictures& FrameModel::box(Control control) const {
    return boxes_.at(control);
}

const Text& FrameModel::caption(Control control) const {
    return captions_.caption(control);
}

void FrameModel::set_caption(Control control, const Text& text) {
    captions_.set_caption(control, text);
    changed();
}

bool FrameModel::shown(Control control) const {
    return captions_.shown(control);
}

void FrameModel::set_shown(Control control, bool shown) {
    captions_.set_shown(control, shown);
    changed();
}

void FrameModel::set_picture(Control control, std::unique_ptr<ShownPicture> picture) {
    Pictures& pictures = box(control);
    pictures.screen_picture.reset();
    pictures.picture = std::move(picture);
    if (control == Control::画板1) {
        const Geometry placed = band_placement(control_spec(Control::画板1).picture());
        const Geometry canvas = surface_rect_of(Control::画板1);
        band_rect_ = pictures.picture == nullptr ? QRect()
                                                 : QRect(canvas.x + placed.x, canvas.y + placed.y,
                                                         placed.width, placed.height);
    }
    if (pictures.picture != nullptr) {
        pictures.picture->on_frame_changed([this] { changed(); });
    }
    changed();
}

const QImage* FrameModel::picture(Control control) const {
    const Pictures& pictures = box(control);
    return pictures.picture != nullptr ? &pictures.picture->frame() : nullptr;
}

std::unique_ptr<FrameSequence> FrameModel::replay_picture(Control control) const {
    const Pictures& pictures = box(control);
    return pictures.picture != nullptr ? pictures.picture->replay() : nullptr;
}

void FrameModel::set_screen_scale(qreal scale) {
    if (scale == screen_scale_) {
        return;
    }
    screen_scale_ = scale;
    for (auto& [control, pictures] : boxes_) {
        pictures.screen_picture.reset();
    }
    changed();
}

void FrameModel::set_screen_picture(Control control, std::unique_ptr<ShownPicture> picture) {
    Pictures& pictures = box(control);
    pictures.screen_picture = std::move(picture);
    if (pictures.screen_picture != nullptr) {
        pictures.screen_picture->on_frame_changed([this] { changed(); });
    }
    changed();
}

const QImage* FrameModel::screen_picture(Control control) const {
    const Pictures& pictures = box(control);
    return pictures.screen_picture != nullptr ? &pictures.screen_picture->frame() : nullptr;
}

QSize screen_size(QSize box, qreal scale) {
    return QSize(qCeil(box.width() * scale), qCeil(box.height() * scale));
}

void FrameModel::set_background(const QColor& colour) {
    if (colour == background_) {
        return;
    }
    background_ = colour;
    changed();
}

const CaptionStyle& FrameModel::caption_style(Control control) const {
    return captions_.caption_style(control);
}

std::unique_ptr<FrameModel> FrameModel::still_copy() const {
    auto copy = std::make_unique<FrameModel>(background_);
    copy->captions_ = captions_;
    for (const auto& [control, original] : boxes_) {
        if (original.picture != nullptr) {
            copy->box(control).picture = show_frame(original.picture->frame());
        }
    }
    copy->band_rect_ = band_rect_;
    return copy;
}

void show_in_frame_box(FrameModel& frame, Control control,
                       const std::function<std::unique_ptr<ShownPicture>(QSize)>& decode) {
    if (!is_frame_control(control) || control_spec(control).kind != ControlKind::picture_box) {
        return;
    }
    frame.set_picture(control, nullptr);
    const Geometry rect = surface_rect_of(control);
    const QSize box(rect.width, rect.height);
    frame.set_picture(control, decode(box));
    if (frame.screen_scale() > 1 && frame.picture(control) != nullptr) {
        frame.set_screen_picture(control, decode(screen_size(box, frame.screen_scale())));
    }
}

void show_built_in_pictures(FrameModel& frame, BuiltInPictureDecoding& pictures) {
    for (const ControlSpec& row : control_table()) {
        if (row.picture != nullptr && is_frame_control(row.name)) {
            frame.set_picture(row.name, pictures.take(row.name));
        }
    }
}

void FrameModel::changed() {
    if (changed_) {
        changed_();
    }
}
