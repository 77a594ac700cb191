#include "platform/frame_compositor.h"

#include <QPainter>

namespace {

int alignment_flags(const FrameLabel& label) {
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

void draw_label(QPainter& painter, const FrameLabel& label) {
    if (label.text.isEmpty()) {
        return;
    }
    const QString text = single_line(label.text);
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

void draw_picture_box(QPainter& painter, const FramePictureBox& box, const QColor& background) {
    painter.fillRect(box.rect, background);
    if (box.picture != nullptr) {
        painter.drawImage(box.rect.topLeft(), *box.picture);
    }
}

}  // namespace

void compose_frame(const FrameScene& scene, QImage& surface) {
    QPainter painter(&surface);
    painter.fillRect(scene.canvas, scene.button_face);
    if (scene.band != nullptr) {
        painter.drawImage(scene.band_rect.topLeft(), *scene.band);
    }
    for (const FrameLabel& label : scene.band_labels) {
        draw_label(painter, label);
    }
    draw_picture_box(painter, scene.main_picture, scene.button_face);
    if (scene.inset_shown) {
        draw_picture_box(painter, scene.inset, scene.button_face);
    }
    if (scene.inset_title_shown) {
        draw_label(painter, scene.inset_title);
    }
}
