#include "assets/generator/street_scene.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "assets/generator/figures.h"
#include "assets/generator/paint_kit.h"

namespace generator {
namespace {

constexpr double kW = 616;
constexpr double kH = 598;

void draw_city(QPainter& p) {
    QLinearGradient sky(0, 0, 0, kH * 0.45);
    sky.setColorAt(0, QColor(170, 200, 225));
    sky.setColorAt(1, QColor(222, 228, 230));
    p.fillRect(QRectF(0, 0, kW, kH * 0.45), sky);
    Dice dice(99);
    // Buildings on both sides of the road, fading into the haze towards the middle.
    for (int side = 0; side < 2; ++side) {
        double x = side == 0 ? -20 : kW * 0.62;
        while (x < (side == 0 ? kW * 0.42 : kW + 20)) {
            const double bw = dice.real(50, 110);
            const double top = dice.real(kH * 0.05, kH * 0.3);
            const int g = dice.integer(120, 190);
            const QColor wall(g, g - dice.integer(0, 20), g - dice.integer(10, 40));
            const QRectF block(x, top, bw, kH * 0.5 - top);
            p.fillRect(block, wall);
            for (double wy = top + 12; wy < kH * 0.45; wy += 22) {
                for (double wx = x + 8; wx + 12 < x + bw; wx += 20) {
                    p.fillRect(QRectF(wx, wy, 11, 13), shade(wall, 0.65));
                }
            }
            x += bw + dice.real(0, 8);
        }
    }
    // Road with lane markings running into the distance.
    QPainterPath road;
    road.moveTo(0, kH);
    road.lineTo(kW * 0.42, kH * 0.45);
    road.lineTo(kW * 0.6, kH * 0.45);
    road.lineTo(kW, kH);
    road.closeSubpath();
    p.fillRect(QRectF(0, kH * 0.45, kW, kH * 0.55), QColor(150, 148, 140));
    QLinearGradient tarmac(0, kH * 0.45, 0, kH);
    tarmac.setColorAt(0, QColor(110, 110, 112));
    tarmac.setColorAt(1, QColor(70, 70, 72));
    p.setPen(Qt::NoPen);
    p.setBrush(tarmac);
    p.drawPath(road);
    p.setBrush(QColor(235, 235, 225));
    for (int i = 0; i < 6; ++i) {
        const double t0 = 0.05 + i * 0.17;
        const double t1 = t0 + 0.08;
        auto at = [](double t, double lane) {
            return QPointF(kW * (0.51 + (lane - 0.51) * t), kH * (0.45 + 0.55 * t));
        };
        QPainterPath dash;
        dash.moveTo(at(t0 * t0, 0.49));
        dash.lineTo(at(t0 * t0, 0.53));
        dash.lineTo(at(t1 * t1, 0.53));
        dash.lineTo(at(t1 * t1, 0.49));
        p.drawPath(dash);
    }
}

void draw_van(QPainter& p) {
    const QRectF body(kW * 0.5, kH * 0.3, kW * 0.36, kH * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40, 90));
    p.drawEllipse(QRectF(body.left() - 10, body.bottom() - 8, body.width() + 20, 26));
    QLinearGradient paint(body.topLeft(), body.topRight());
    paint.setColorAt(0, QColor(236, 236, 232));
    paint.setColorAt(1, QColor(196, 198, 196));
    p.setBrush(paint);
    p.drawRoundedRect(body, 18, 18);
    p.setBrush(QColor(50, 70, 90));
    p.drawRoundedRect(
        QRectF(body.left() + 14, body.top() + 18, body.width() - 28, body.height() * 0.35), 8, 8);
    p.setBrush(QColor(250, 200, 80));
    p.drawRect(QRectF(body.left() + 12, body.bottom() - body.height() * 0.3, 26, 12));
    p.drawRect(QRectF(body.right() - 38, body.bottom() - body.height() * 0.3, 26, 12));
    p.setBrush(QColor(245, 245, 240));
    p.drawRect(QRectF(body.center().x() - 34, body.bottom() - body.height() * 0.22, 68, 20));
    p.setBrush(QColor(24, 24, 24));
    p.drawRoundedRect(QRectF(body.left() + 20, body.bottom() - 6, 40, 24), 6, 6);
    p.drawRoundedRect(QRectF(body.right() - 60, body.bottom() - 6, 40, 24), 6, 6);
}

void draw_scooter_crowd(QPainter& p) {
    // The scooter, seen from the front-left, under its riders.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30, 120));
    p.drawEllipse(QRectF(kW * 0.1, kH * 0.9, kW * 0.55, kH * 0.07));
    const QColor riders[][2] = {{{200, 40, 40}, {40, 30, 26}},
                                {{240, 240, 236}, {20, 18, 16}},
                                {{60, 110, 190}, {50, 36, 24}},
                                {{250, 200, 60}, {24, 22, 20}},
                                {{70, 150, 90}, {30, 24, 20}}};
    const QPointF heads[] = {{0.14, 0.44}, {0.54, 0.43}, {0.24, 0.5}, {0.45, 0.5}, {0.34, 0.57}};
    for (int i = 0; i < 5; ++i) {
        Figure f;
        f.head_centre = QPointF(kW * heads[i].x(), kH * heads[i].y());
        f.head = kH * 0.085;
        f.jacket_open = false;
        f.shirt = riders[i][0];
        f.hair_colour = riders[i][1];
        f.has_tie = false;
        f.hair = i % 2 == 0 ? Hair::short_neat : Hair::side_part;
        f.speaking = i == 2;
        f.turn = (i - 2) * 0.2;
        draw_figure(p, f);
    }
    // Front of the scooter: shield, headlamp, handlebars, wheel.
    QPainterPath shield;
    shield.moveTo(kW * 0.3, kH * 0.68);
    shield.quadTo(kW * 0.35, kH * 0.64, kW * 0.42, kH * 0.68);
    shield.lineTo(kW * 0.44, kH * 0.9);
    shield.lineTo(kW * 0.28, kH * 0.9);
    shield.closeSubpath();
    QLinearGradient gloss(kW * 0.28, 0, kW * 0.44, 0);
    gloss.setColorAt(0, QColor(150, 20, 30));
    gloss.setColorAt(0.4, QColor(240, 70, 80));
    gloss.setColorAt(1, QColor(130, 16, 24));
    p.setBrush(gloss);
    p.drawPath(shield);
    p.setPen(QPen(QColor(40, 40, 44), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(kW * 0.2, kH * 0.66), QPointF(kW * 0.52, kH * 0.66));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 220));
    p.drawEllipse(QPointF(kW * 0.36, kH * 0.7), 14, 10);
    p.setBrush(QColor(20, 20, 22));
    p.drawRoundedRect(QRectF(kW * 0.33, kH * 0.86, kW * 0.06, kH * 0.1), 10, 10);
    // Dangling legs and shoes either side.
    p.setBrush(QColor(40, 50, 80));
    p.drawRoundedRect(QRectF(kW * 0.12, kH * 0.74, 34, 120), 14, 14);
    p.drawRoundedRect(QRectF(kW * 0.56, kH * 0.74, 34, 120), 14, 14);
    p.setBrush(QColor(240, 240, 240));
    p.drawEllipse(QRectF(kW * 0.11, kH * 0.93, 46, 22));
    p.drawEllipse(QRectF(kW * 0.56, kH * 0.93, 46, 22));
}

}  // namespace

QImage make_inset_picture() {
    QImage image = render(616, 598, [](QPainter& p) {
        draw_city(p);
        draw_van(p);
        draw_scooter_crowd(p);
    });
    add_vignette(image, 0.2);
    add_grain(image, 9, 5);
    return image;
}

}  // namespace generator
