#pragma once
// Composes the news frame off screen from the state of its controls, layer by layer: the canvas
// with its band picture, the band captions, the main picture box, then in picture-in-picture
// mode the inset and its title. The window shows exactly this image and "保存" writes it.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <array>

#include "editor/control_table.h"

struct FrameLabel {
    QRect rect;  // surface coordinates
    QRect clip;  // its parent's rectangle: nothing outside it is painted
    QString text;
    QFont font;
    QColor colour;
    TextEffect effect = TextEffect::none;
    HorizontalAlign align = HorizontalAlign::left;
    VerticalAlign vertical_align = VerticalAlign::centre;
};

struct FramePictureBox {
    QRect rect;                       // surface coordinates
    const QImage* picture = nullptr;  // already the box's size; null when it has none
};

struct FrameScene {
    QColor button_face;
    QRect canvas;                  // surface coordinates of the canvas
    const QImage* band = nullptr;  // already at its placed size
    QRect band_rect;
    std::array<FrameLabel, 4> band_labels;
    FramePictureBox main_picture;
    bool inset_shown = false;
    FramePictureBox inset;
    bool inset_title_shown = false;
    FrameLabel inset_title;
};

// Draws the scene into `surface`, which must be kFrameWidth × kSurfaceHeight.
void compose_frame(const FrameScene& scene, QImage& surface);
