/*
 * Draws the inset picture, a 616 × 598 street scene: a sky and buildings, a road narrowing to the
 * horizon, a white van, and five riders on one red scooter. make_inset_picture paints the layers
 * back to front through render, so each later call covers the earlier ones, then darkens the
 * corners and adds grain. Positions are mostly fractions of kW and kH, which ties the drawing to
 * the size passed to render. Every Dice seed is a constant, so the buildings and grain come out
 * the same on each run.
 */
#include "assets/generator/street_scene.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "assets/generator/figures.h"
#include "assets/generator/paint_kit.h"

namespace generator {
namespace {

// These must equal the 616 × 598 given to render in make_inset_picture; otherwise the scene would
// be cut off or leave part of render's black fill showing.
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
            // g is at least 120 and the later subtractions are at most 20 and 40, so every channel
            // stays between 80 and 190.
            const int g = dice.integer(120, 190);
            const QColor wall(g, g - dice.integer(0, 20), g - dice.integer(10, 40));
            const QRectF block(x, top, bw, kH * 0.5 - top);
            p.fillRect(block, wall);
            // Windows stop above the horizon at 0.45 · kH, and the inner test places a window only
            // where its full 11-pixel width plus one pixel still fits inside the block.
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
    // The ground on both sides is filled flat first, and the road path is drawn over it.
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
        // Maps a depth t, 0 at the horizon and 1 at the bottom, and a lane fraction to a point
        // converging on x = 0.51 · kW at the horizon; at t = 1, lane 0.49 gives x = 0.49 · 616 ≈
        // 301.8.
        auto at = [](double t, double lane) {
            return QPointF(kW * (0.51 + (lane - 0.51) * t), kH * (0.45 + 0.55 * t));
        };
        QPainterPath dash;
        // Squaring t packs the dashes together near the horizon: the first spans t² from 0.0025 to
        // 0.0169, the last (t0 = 0.9) from 0.81 to about 0.96.
        dash.moveTo(at(t0 * t0, 0.49));
        dash.lineTo(at(t0 * t0, 0.53));
        dash.lineTo(at(t1 * t1, 0.53));
        dash.lineTo(at(t1 * t1, 0.49));
        p.drawPath(dash);
    }
}

void draw_van(QPainter& p) {
    // The body starts at x = 308 and y ≈ 179.4; its bottom edge, at 0.6 · kH, is where the shadow,
    // lamps, plate and wheels are placed.
    const QRectF body(kW * 0.5, kH * 0.3, kW * 0.36, kH * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40, 90));
    // The shadow comes first so the body covers its upper half.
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

// Turns fractions of the picture into pixels: the head position scales by kW and kH, the head size
// by kH only. Fields not set here keep Figure's own defaults.
Figure rider(QPointF head, double size, QColor top, QColor hair, Hair style, double turn) {
    Figure f;
    f.head_centre = QPointF(kW * head.x(), kH * head.y());
    f.head = kH * size;
    f.jacket_open = false;
    f.shirt = top;
    f.hair_colour = hair;
    f.hair = style;
    f.has_tie = false;
    f.turn = turn;
    f.torso_length = 3.2;
    return f;
}

void draw_leg(QPainter& p, QPointF hip, QPointF foot, QColor jeans) {
    // A round-capped stroke 0.045 · kH wide forms the leg, and a light oval just below the foot
    // point forms the shoe.
    p.setPen(QPen(jeans, kH * 0.045, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hip, foot);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 230));
    p.drawEllipse(foot + QPointF(0, kH * 0.012), kH * 0.035, kH * 0.018);
}

void draw_scooter(QPainter& p) {
    // The scooter is centred at 0.4 · kW, the same x as the driver's head.
    const double cx = kW * 0.4;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20, 110));
    // The ground shadow comes first, then wheel, shield, lamps, handlebars and mirrors, each
    // covering what lies under it.
    p.drawEllipse(QRectF(cx - kW * 0.3, kH * 0.93, kW * 0.6, kH * 0.06));
    // Front wheel and mudguard.
    p.setBrush(QColor(22, 22, 24));
    p.drawRoundedRect(QRectF(cx - kW * 0.035, kH * 0.84, kW * 0.07, kH * 0.14), 12, 12);
    // Leg shield, narrow at the handlebars and widening to the floorboard.
    QPainterPath shield;
    shield.moveTo(cx - kW * 0.06, kH * 0.62);
    // The quadratic control points bow the top edge towards 0.6 · kH and the bottom edge towards
    // 0.9 · kH at the centre line.
    shield.quadTo(cx, kH * 0.6, cx + kW * 0.06, kH * 0.62);
    shield.lineTo(cx + kW * 0.1, kH * 0.88);
    shield.quadTo(cx, kH * 0.9, cx - kW * 0.1, kH * 0.88);
    shield.closeSubpath();
    // The bright stop at 0.35 puts the shield's highlight left of centre.
    QLinearGradient gloss(cx - kW * 0.1, 0, cx + kW * 0.1, 0);
    gloss.setColorAt(0, QColor(140, 18, 26));
    gloss.setColorAt(0.35, QColor(246, 86, 92));
    gloss.setColorAt(1, QColor(120, 14, 20));
    p.setBrush(gloss);
    p.drawPath(shield);
    p.setBrush(QColor(255, 252, 228));
    p.drawEllipse(QPointF(cx, kH * 0.66), kW * 0.022, kH * 0.016);
    p.setBrush(QColor(250, 160, 30));
    p.drawEllipse(QPointF(cx - kW * 0.045, kH * 0.7), kW * 0.01, kH * 0.008);
    p.drawEllipse(QPointF(cx + kW * 0.045, kH * 0.7), kW * 0.01, kH * 0.008);
    // Handlebars with mirrors on stalks.
    p.setPen(QPen(QColor(36, 36, 40), kH * 0.012, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - kW * 0.14, kH * 0.6), QPointF(cx + kW * 0.14, kH * 0.6));
    p.setPen(QPen(QColor(150, 150, 156), kH * 0.005));
    p.drawLine(QPointF(cx - kW * 0.1, kH * 0.6), QPointF(cx - kW * 0.13, kH * 0.5));
    p.drawLine(QPointF(cx + kW * 0.1, kH * 0.6), QPointF(cx + kW * 0.13, kH * 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 64, 70));
    p.drawEllipse(QPointF(cx - kW * 0.13, kH * 0.49), kW * 0.022, kH * 0.016);
    p.drawEllipse(QPointF(cx + kW * 0.13, kH * 0.49), kW * 0.022, kH * 0.016);
}

// Five young men on one scooter: three squeezed on the seat, two perched behind them.
void draw_scooter_crowd(QPainter& p) {
    const QColor jeans(44, 62, 100);
    // Back row first, so that the front riders overlap them.
    draw_figure(p, rider({0.26, 0.3}, 0.07, QColor(250, 204, 60), QColor(28, 22, 18),
                         Hair::side_part, 0.2));
    draw_figure(p, rider({0.55, 0.29}, 0.07, QColor(70, 150, 96), QColor(36, 26, 20),
                         Hair::short_neat, -0.3));
    // These legs belong to the back riders and are drawn before the front row so those figures
    // overlap them; the right leg is darkened with shade 0.8.
    draw_leg(p, QPointF(kW * 0.17, kH * 0.62), QPointF(kW * 0.13, kH * 0.9), jeans);
    draw_leg(p, QPointF(kW * 0.63, kH * 0.62), QPointF(kW * 0.68, kH * 0.9), shade(jeans, 0.8));
    draw_figure(p, rider({0.2, 0.39}, 0.075, QColor(240, 240, 236), QColor(20, 18, 16),
                         Hair::short_neat, 0.3));
    draw_figure(p, rider({0.6, 0.38}, 0.075, QColor(60, 110, 190), QColor(40, 30, 24),
                         Hair::side_part, -0.4));
    // Kept as a variable because its speaking flag is set before drawing and its skin colour is
    // reused for the hands below.
    Figure driver =
        rider({0.4, 0.4}, 0.08, QColor(206, 44, 44), QColor(30, 24, 20), Hair::short_neat, 0);
    driver.speaking = true;
    draw_figure(p, driver);
    // The scooter comes after the driver, so its shield and handlebars cover his lower body.
    draw_scooter(p);
    // The driver's hands on the grips and his feet on the floorboard.
    p.setPen(Qt::NoPen);
    // The hands are drawn after the scooter so they sit on top of the handlebar, at 0.27 and 0.53
    // · kW, inside its span of 0.26 to 0.54 · kW.
    p.setBrush(driver.skin);
    p.drawEllipse(QPointF(kW * 0.27, kH * 0.6), kW * 0.018, kH * 0.016);
    p.drawEllipse(QPointF(kW * 0.53, kH * 0.6), kW * 0.018, kH * 0.016);
    draw_leg(p, QPointF(kW * 0.33, kH * 0.72), QPointF(kW * 0.28, kH * 0.92), jeans);
    draw_leg(p, QPointF(kW * 0.47, kH * 0.72), QPointF(kW * 0.52, kH * 0.92), jeans);
}

}  // namespace

QImage make_inset_picture() {
    // The size matches kW × kH, and render's default oversample of 2 applies.
    QImage image = render(616, 598, [](QPainter& p) {
        draw_city(p);
        draw_van(p);
        draw_scooter_crowd(p);
    });
    // The vignette runs before the grain, so the grain keeps the same strength in the darkened
    // corners.
    add_vignette(image, 0.2);
    add_grain(image, 9, 5);
    return image;
}

}  // namespace generator
