#pragma once
// The blue news studio in its four dressings: with globe and programme title or bare, with a
// male or female anchor, with or without the white caption box.

#include <QImage>
#include <QPainter>
#include <QSizeF>

namespace generator {

enum class Anchor { none, male, female };

struct StudioDressing {
    bool globe_and_title = true;
    Anchor anchor = Anchor::male;
    bool caption_box = false;
    double anchor_x = 0.7;  // the anchor's place across the picture, 0 … 1
};

// Paints the studio over the whole of `size` (the painter's coordinates start at 0, 0).
void draw_studio(QPainter& p, QSizeF size, const StudioDressing& dressing);

QImage make_default_picture_6();
QImage make_pip_background_picture();
QImage make_studio_picture();

}  // namespace generator
