/*
 * Paints a blue news studio with QPainter in layers from back to front: the backdrop, then an
 * optional globe and programme title, an optional anchor, the desk and an optional caption box.
 * The anchor is drawn before the desk, so the desk covers the figure's lower part. Each of the
 * three picture makers renders one fixed size with its own dressing and passes the result through
 * finish, which adds a vignette and grain with a seed of 6, 7 or 8.
 */
#include "assets/generator/studio_scenes.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "assets/generator/broadcast_marks.h"
#include "assets/generator/figures.h"
#include "assets/generator/paint_kit.h"

namespace generator {
namespace {

void draw_backdrop(QPainter& p, double w, double h) {
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(4, 18, 64));
    sky.setColorAt(0.45, QColor(18, 86, 186));
    sky.setColorAt(0.8, QColor(10, 52, 134));
    sky.setColorAt(1, QColor(4, 22, 70));
    p.fillRect(QRectF(0, 0, w, h), sky);

    // Sweeping light arcs across the back wall.
    p.setBrush(Qt::NoBrush);
    // Each ellipse is centred below the bottom edge, and its vertical radius is always 0.3h less
    // than its centre height, so all five arcs peak at 0.3h. With each step they get wider,
    // thicker and more opaque, with alpha going from 40 to 88.
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(QColor(120, 200, 255, 40 + i * 12), h * (0.006 + i * 0.002)));
        p.drawEllipse(QPointF(w * 0.5, h * (1.35 + i * 0.05)), w * (0.75 + i * 0.09),
                      h * (1.05 + i * 0.05));
    }
    // A video wall of glowing tiles.
    const double tile_w = w * 0.085;
    const double tile_h = h * 0.11;
    Dice dice(7);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 12; ++col) {
            // Columns step by tile_w plus a 0.006w gap, 0.091w in all, and start 0.02w left of the
            // picture. The twelfth tile therefore spans about 0.981w to 1.066w and is cut off at
            // the right edge. The four rows fill 0.06h to about 0.52h.
            const QRectF tile(col * (tile_w + w * 0.006) - w * 0.02,
                              h * 0.06 + row * (tile_h + h * 0.008), tile_w, tile_h);
            QLinearGradient glow(tile.topLeft(), tile.bottomRight());
            // Each tile's starting colour gets its own lift from dice, added equally to red and
            // green.
            const int lift = dice.integer(0, 40);
            glow.setColorAt(0, QColor(40 + lift, 130 + lift, 230, 90));
            glow.setColorAt(1, QColor(10, 60, 160, 40));
            p.setPen(QPen(QColor(140, 210, 255, 50), h * 0.003));
            p.setBrush(glow);
            p.drawRect(tile);
        }
    }
    // Vertical light columns.
    for (double x : {0.08, 0.36, 0.93}) {
        QLinearGradient column(w * (x - 0.02), 0, w * (x + 0.02), 0);
        column.setColorAt(0, QColor(180, 230, 255, 0));
        column.setColorAt(0.5, QColor(200, 240, 255, 110));
        column.setColorAt(1, QColor(180, 230, 255, 0));
        p.fillRect(QRectF(w * (x - 0.02), 0, w * 0.04, h * 0.72), column);
    }
    // Floor glow.
    QRadialGradient floor(QPointF(w * 0.5, h * 1.05), w * 0.6);
    floor.setColorAt(0, QColor(90, 170, 255, 110));
    floor.setColorAt(1, QColor(90, 170, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(floor);
    p.drawRect(QRectF(0, h * 0.55, w, h * 0.45));
}

void draw_anchor_desk(QPainter& p, double w, double h, double centre_x) {
    QPainterPath desk;
    // The desk front rises from the bottom edge, and its top is a curve bowing up towards 0.79h.
    // Its right foot reaches 0.04w further out than its left.
    desk.moveTo(centre_x - w * 0.36, h);
    desk.lineTo(centre_x - w * 0.3, h * 0.83);
    desk.quadTo(centre_x, h * 0.79, centre_x + w * 0.36, h * 0.83);
    desk.lineTo(centre_x + w * 0.4, h);
    desk.closeSubpath();
    QLinearGradient top(0, h * 0.8, 0, h);
    top.setColorAt(0, QColor(230, 244, 255));
    top.setColorAt(0.08, QColor(150, 200, 245));
    // Over the gradient's 0.2h span, stops 0.08 and 0.12 fall 0.016h and 0.024h below 0.8h. This
    // gives the desk top a thin light rim before the dark blue front.
    top.setColorAt(0.12, QColor(20, 80, 170));
    top.setColorAt(1, QColor(6, 30, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(top);
    p.drawPath(desk);
    p.setPen(QPen(QColor(160, 220, 255, 160), h * 0.004));
    p.drawLine(QPointF(centre_x - w * 0.33, h * 0.92), QPointF(centre_x + w * 0.38, h * 0.92));
}

Figure anchor_figure(Anchor anchor, double w, double h, double centre_x) {
    Figure f;
    // Only the head's place, size and turn are set here. A male anchor takes all its other looks
    // from Figure's defaults, apart from hair, jacket and tie.
    f.head_centre = QPointF(centre_x, h * 0.38);
    f.head = h * 0.2;
    f.turn = -0.15;
    if (anchor == Anchor::female) {
        f.hair = Hair::long_straight;
        f.hair_colour = QColor(34, 22, 18);
        f.skin = QColor(240, 204, 180);
        f.jacket = QColor(190, 30, 50);
        f.shirt = QColor(250, 250, 252);
        f.has_tie = false;
    } else {
        f.hair = Hair::side_part;
        f.jacket = QColor(28, 34, 52);
        f.tie = QColor(40, 80, 170);
    }
    (void)w;
    return f;
}

void draw_caption_box(QPainter& p, double w, double h) {
    const QRectF box(w * 0.035, h * 0.84, w * 0.2, h * 0.075);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // A translucent black copy, shifted 2 pixels down and right, serves as the box's shadow.
    p.drawRect(box.translated(2, 2));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(box);
    p.setBrush(QColor(200, 20, 30));
    // The red bar is a quarter of the box height wide. The text starts 0.4 box heights in, which
    // keeps it clear of the bar.
    p.drawRect(QRectF(box.left(), box.top(), box.height() * 0.25, box.height()));
    p.setFont(lettering(kSansFamily, box.height() * 0.58, QFont::Bold));
    p.setPen(QColor(10, 50, 130));
    p.drawText(box.adjusted(box.height() * 0.4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral(u"演播室直播"));
}

QImage finish(QImage image, std::uint32_t seed) {
    add_vignette(image, 0.25);
    add_grain(image, seed, 3);
    return image;
}

}  // namespace

void draw_studio(QPainter& p, QSizeF size, const StudioDressing& dressing) {
    const double w = size.width();
    const double h = size.height();
    draw_backdrop(p, w, h);
    if (dressing.globe_and_title) {
        draw_globe(p, QPointF(w * 0.2, h * 0.4), h * 0.24);
        draw_programme_title(p, QRectF(w * 0.02, h * 0.62, w * 0.38, h * 0.2));
    }
    // The desk is centred on anchor_x even with Anchor::none, so a bare studio still has its desk
    // where the anchor would sit.
    const double anchor_x = w * dressing.anchor_x;
    if (dressing.anchor != Anchor::none) {
        draw_figure(p, anchor_figure(dressing.anchor, w, h, anchor_x));
    }
    draw_anchor_desk(p, w, h, anchor_x);
    if (dressing.caption_box) {
        draw_caption_box(p, w, h);
    }
}

QImage make_default_picture_6() {
    // The default dressing has the globe and title, a male anchor at 0.7 of the width and no
    // caption box. The same size goes to render and to draw_studio, so change both together.
    return finish(render(599, 331, [](QPainter& p) { draw_studio(p, {599, 331}, {}); }), 6);
}

QImage make_pip_background_picture() {
    return finish(
        render(550, 332,
               [](QPainter& p) {
                   draw_studio(
                       p, {550, 332},
                       {.globe_and_title = false, .anchor = Anchor::female, .anchor_x = 0.76});
               }),
        7);
}

QImage make_studio_picture() {
    return finish(render(599, 359,
                         [](QPainter& p) {
                             draw_studio(p, {599, 359}, {.caption_box = true});
                         }),
                  8);
}

}  // namespace generator
