#include "frame/frame_compositor.h"

#include <QPainter>

#include "frame/frame_layout.h"
#include "frame/qt_values.h"
#include "platform/qt_text.h"

namespace {

int alignment_flags(const CaptionStyle& label) {
    int flags = Qt::TextSingleLine;
    switch (label.align) {
        case HorizontalAlign::left:
            flags |= Qt::AlignLeft;
            break;
        case HorizontalAlign::centre:
            flags |= Qt::AlignHCenter;
            break;
        case HorizontalAlign::right:
            flags |= Qt::AlignRight;
            break;
    }
    switch (label.vertical_align) {
        case VerticalAlign::top:
            flags |= Qt::AlignTop;
            break;
        case VerticalAlign::centre:
            flags |= Qt::AlignVCenter;
            break;
        case VerticalAlign::bottom:
            flags |= Qt::AlignBottom;
            break;
    }
    return flags;
}

// A label is a single line: the line breaks a multi-line editor hands over become spaces.
QString single_line(const QString& text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

void draw_caption(QPainter& painter, const CaptionStyle& label, const QString& caption) {
    if (caption.isEmpty()) {
        return;
    }
    const QString text = single_line(caption);
    const int flags = alignment_flags(label);
    painter.save();
    painter.setClipRect(label.rect.intersected(label.clip));
    painter.setFont(label.font);
    const auto draw = [&](const QColor& colour, QPoint offset) {
        painter.setPen(colour);
        painter.drawText(label.rect.translated(offset), flags, text);
    };
    switch (label.effect) {
        case TextEffect::none:
            draw(label.colour, {0, 0});
            break;
        case TextEffect::white_under:
            draw(Qt::white, {1, 1});
            draw(label.colour, {0, 0});
            break;
        case TextEffect::white_over:
            draw(Qt::white, {0, 0});
            draw(label.colour, {1, 1});
            break;
        case TextEffect::shadow:
            draw(Qt::black, {2, 2});
            draw(label.colour, {0, 0});
            break;
    }
    painter.restore();
}

void draw_picture_box(QPainter& painter, const FrameModel& model, Control box) {
    const QRect rect = qrect(surface_rect_of(box));
    painter.fillRect(rect, model.background());
    if (const QImage* picture = model.picture(box)) {
        painter.drawImage(rect.topLeft(), *picture);
    }
}

}  // namespace

void compose_surface(const FrameModel& model, QImage& surface) {
    QPainter painter(&surface);
    painter.fillRect(qrect(surface_rect_of(Control::画板1)), model.background());
    if (const QImage* band = model.picture(Control::画板1)) {
        painter.drawImage(model.band_rect().topLeft(), *band);
    }
    for (const Control label : {Control::透明标签主标题, Control::透明标签星期,
                                Control::透明标签月日, Control::透明标签滚动标题}) {
        if (model.shown(label)) {
            draw_caption(painter, model.caption_style(label),
                         qstring_from_text(model.caption(label)));
        }
    }
    draw_picture_box(painter, model, Control::图片框主图);
    if (model.shown(Control::图片框图中图)) {
        draw_picture_box(painter, model, Control::图片框图中图);
    }
    if (model.shown(Control::透明标签图中图)) {
        draw_caption(painter, model.caption_style(Control::透明标签图中图),
                     qstring_from_text(model.caption(Control::透明标签图中图)));
    }
}

QImage compose_frame(const FrameModel& model) {
    QImage surface(kFrameWidth, kSurfaceHeight, QImage::Format_RGB32);
    compose_surface(model, surface);
    return surface.copy(0, kMainPictureRowsAboveFrame, kFrameWidth, kFrameHeight);
}
