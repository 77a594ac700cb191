#include "frame/frame_compositor.h"

#include <QFontMetrics>
#include <QPainter>

#include "frame/fonts.h"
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

// The label's rectangle for its text: the label itself, or for a running ticker a line as long
// as the text, `scrolled` pixels in from the label's right edge.
QRect text_rect(const CaptionStyle& label, const QFont& font, const QString& text,
                std::optional<int> scrolled) {
    const QRect rect = qrect(label.rect);
    if (!scrolled) {
        return rect;
    }
    const int width = QFontMetrics(font).horizontalAdvance(text);
    return QRect(rect.right() + 1 - *scrolled, rect.top(), width, rect.height());
}

void draw_caption(QPainter& painter, const CaptionStyle& label, const Text& caption,
                  std::optional<int> scrolled = std::nullopt) {
    if (caption.empty()) {
        return;
    }
    const QString text = qstring_from_text(single_line(caption));
    const QFont font = font_from_spec(label.font);
    const QRect rect = text_rect(label, font, text, scrolled);
    // A running line starts where it is put, whatever the label's own alignment.
    const int flags = scrolled
                          ? (alignment_flags(label) & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft
                          : alignment_flags(label);
    painter.save();
    painter.setClipRect(qrect(label.rect).intersected(qrect(label.clip)));
    painter.setFont(font);
    const QColor colour = qcolor(label.colour);
    const auto draw = [&](const QColor& colour, QPoint offset) {
        painter.setPen(colour);
        painter.drawText(rect.translated(offset), flags, text);
    };
    switch (label.effect) {
        case TextEffect::none:
            draw(colour, {0, 0});
            break;
        case TextEffect::white_under:
            draw(Qt::white, {1, 1});
            draw(colour, {0, 0});
            break;
        case TextEffect::white_over:
            draw(Qt::white, {0, 0});
            draw(colour, {1, 1});
            break;
        case TextEffect::shadow:
            draw(Qt::black, {2, 2});
            draw(colour, {0, 0});
            break;
    }
    painter.restore();
}

// On a surface for a screen above scale 1 a box draws its screen picture pixel for pixel; a box
// without one (a built-in picture, or one decoded before the screen changed) draws its own
// picture stretched.
void draw_picture_box(QPainter& painter, const FrameModel& model, Control box) {
    const QRect rect = qrect(surface_rect_of(box));
    painter.fillRect(rect, model.background());
    const QImage* sharp = model.screen_picture(box);
    if (sharp != nullptr && painter.device()->devicePixelRatio() > 1) {
        painter.drawImage(QRectF(rect), *sharp, QRectF(sharp->rect()));
    } else if (const QImage* picture = model.picture(box)) {
        painter.drawImage(rect.topLeft(), *picture);
    }
}

}  // namespace

void compose_surface(const FrameModel& model, QImage& surface, std::optional<int> ticker_scrolled) {
    QPainter painter(&surface);
    // Above scale 1 the painter draws in surface pixels onto more device pixels: the captions are
    // laid out at the scale, and a picture made for scale 1 is stretched smoothly, not in blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, surface.devicePixelRatio() > 1);
    painter.fillRect(qrect(surface_rect_of(Control::画板1)), model.background());
    if (const QImage* band = model.picture(Control::画板1)) {
        painter.drawImage(model.band_rect().topLeft(), *band);
    }
    for (const Control label : {Control::透明标签主标题, Control::透明标签星期,
                                Control::透明标签月日, Control::透明标签滚动标题}) {
        if (model.shown(label)) {
            draw_caption(painter, model.caption_style(label), model.caption(label),
                         label == Control::透明标签滚动标题 ? ticker_scrolled : std::nullopt);
        }
    }
    draw_picture_box(painter, model, Control::图片框主图);
    if (model.shown(Control::图片框图中图)) {
        draw_picture_box(painter, model, Control::图片框图中图);
    }
    if (model.shown(Control::透明标签图中图)) {
        draw_caption(painter, model.caption_style(Control::透明标签图中图),
                     model.caption(Control::透明标签图中图));
    }
}

QImage compose_frame(const FrameModel& model, std::optional<int> ticker_scrolled) {
    QImage surface(kFrameWidth, kSurfaceHeight, QImage::Format_RGB32);
    compose_surface(model, surface, ticker_scrolled);
    return surface.copy(0, kMainPictureRowsAboveFrame, kFrameWidth, kFrameHeight);
}

int ticker_run(const FrameModel& model) {
    const Control ticker = Control::透明标签滚动标题;
    const QString text = qstring_from_text(single_line(model.caption(ticker)));
    if (!model.shown(ticker) || text.isEmpty()) {
        return 0;
    }
    const CaptionStyle& label = model.caption_style(ticker);
    return label.rect.width + QFontMetrics(font_from_spec(label.font)).horizontalAdvance(text) +
           effect_width(label.effect);
}
