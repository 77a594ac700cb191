/*
 * Paints the two banner graphics with QPainter: make_advert_picture hands advert to render at 1024
 * × 342 and then adds grain, and make_chat_button_picture hands chat_button to render at 77 × 23.
 * advert builds its picture in layers, each painted over the last: a red radial fill, faint rays,
 * two arrows, four silhouettes, then the extruded lettering and three lines of shadowed text. The
 * drawing helpers keep no shared state; each sets its own pen and brush before drawing, so the
 * order of calls decides only what lies on top.
 */
#include "assets/generator/advert_art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "assets/generator/paint_kit.h"

namespace generator {
namespace {

// Every position in advert is a fraction of these two, so they must equal the 1024 × 342 passed to
// render in make_advert_picture.
constexpr double kW = 1024;
constexpr double kH = 342;

// Extruded lettering: the same outline stacked towards the lower right in a darker tone, then
// the face with a golden gradient.
void draw_3d_lettering(QPainter& p, const QString& text, QPointF baseline, double size) {
    const QFont font = lettering(kSansFamily, size, QFont::Black);
    QPainterPath face;
    face.addText(baseline, font, text);
    p.setPen(Qt::NoPen);
    // About 9% of the font size, truncated: the headline at kH × 0.36 ≈ 123 px gets 11 layers.
    // Below about 11.1 px the depth is 0, the loop does not run and the division by depth is never
    // reached.
    const int depth = static_cast<int>(size * 0.09);
    // Deepest layer first, each one i × 0.8 px right and i px down, so nearer layers cover farther
    // ones; the mix factor runs from 0 at the deepest up to (depth − 1) / depth beside the face.
    for (int i = depth; i > 0; --i) {
        p.setBrush(mix(QColor(120, 50, 0), QColor(200, 110, 0), double(depth - i) / depth));
        p.drawPath(face.translated(i * 0.8, i));
    }
    // The gold spans the face's own bounding box, so it runs pale to deep from the top of the
    // letters to their foot wherever the baseline is.
    const QRectF box = face.boundingRect();
    QLinearGradient gold(0, box.top(), 0, box.bottom());
    gold.setColorAt(0, QColor(255, 252, 200));
    gold.setColorAt(0.45, QColor(255, 224, 40));
    gold.setColorAt(1, QColor(245, 170, 0));
    p.setBrush(gold);
    p.setPen(QPen(QColor(255, 255, 230), size * 0.012));
    p.drawPath(face);
}

// A business person in silhouette: head, shoulders, jacket, legs apart.
void draw_silhouette(QPainter& p, QPointF feet, double height, bool briefcase) {
    // One eighth of the height: the head centre is 7.4u above the feet, the shoulders 6.4u, the
    // hips 3.6u and the crotch 3.2u, so the head's top reaches 8.05u, slightly taller than height.
    const double u = height / 8;
    QPainterPath body;
    body.addEllipse(QPointF(feet.x(), feet.y() - 7.4 * u), 0.55 * u, 0.65 * u);
    QPainterPath torso;
    // One closed outline from the left shoulder: the curved shoulder line, down the right side to
    // the hip, down the right leg, up to the crotch, down the left leg and back up the left side.
    torso.moveTo(feet.x() - 1.05 * u, feet.y() - 6.4 * u);
    torso.quadTo(feet.x(), feet.y() - 6.9 * u, feet.x() + 1.05 * u, feet.y() - 6.4 * u);
    torso.lineTo(feet.x() + 1.2 * u, feet.y() - 3.6 * u);
    torso.lineTo(feet.x() + 0.75 * u, feet.y() - 3.6 * u);
    torso.lineTo(feet.x() + 0.8 * u, feet.y());
    torso.lineTo(feet.x() + 0.15 * u, feet.y());
    torso.lineTo(feet.x(), feet.y() - 3.2 * u);
    torso.lineTo(feet.x() - 0.15 * u, feet.y());
    torso.lineTo(feet.x() - 0.8 * u, feet.y());
    torso.lineTo(feet.x() - 0.75 * u, feet.y() - 3.6 * u);
    torso.lineTo(feet.x() - 1.2 * u, feet.y() - 3.6 * u);
    torso.closeSubpath();
    body.addPath(torso);
    if (briefcase) {
        body.addRoundedRect(QRectF(feet.x() + 1.1 * u, feet.y() - 3.6 * u, 1.1 * u, 0.8 * u),
                            0.1 * u, 0.1 * u);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 6, 8));
    // QPainterPath fills odd-even by default; simplified merges head, torso and briefcase into one
    // outline so touching or crossing parts leave no holes.
    p.drawPath(body.simplified());
}

// A broad arrow rising to the right, the ground the silhouettes stand on.
void draw_arrow(QPainter& p, QPointF from, QPointF to, double width) {
    const QLineF line(from, to);
    // along is the unit direction from tail to tip and across is it turned a quarter turn; the
    // shaft is width wide, the head twice that, and the neck sits 1.2 × width back from the tip.
    const QPointF along = (to - from) / line.length();
    const QPointF across(-along.y(), along.x());
    const QPointF neck = to - along * width * 1.2;
    QPainterPath arrow;
    arrow.moveTo(from + across * width / 2);
    arrow.lineTo(neck + across * width / 2);
    arrow.lineTo(neck + across * width);
    arrow.lineTo(to);
    arrow.lineTo(neck - across * width);
    arrow.lineTo(neck - across * width / 2);
    arrow.lineTo(from - across * width / 2);
    arrow.closeSubpath();
    QLinearGradient fill(from, to);
    fill.setColorAt(0, QColor(255, 200, 0, 120));
    fill.setColorAt(1, QColor(255, 230, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(arrow);
}

void advert(QPainter& p) {
    // Centred left of the middle with radius 0.7 × kW ≈ 717 px, so the right-hand corners fall
    // into the darkest stop.
    QRadialGradient red(QPointF(kW * 0.35, kH * 0.4), kW * 0.7);
    red.setColorAt(0, QColor(236, 40, 36));
    red.setColorAt(0.6, QColor(180, 14, 18));
    red.setColorAt(1, QColor(110, 4, 8));
    p.fillRect(QRectF(0, 0, kW, kH), red);
    // Rays from behind the lettering.
    p.setPen(Qt::NoPen);
    const QPointF sun(kW * 0.32, kH * 0.55);
    // Even i only: twelve rays of 15° (π/12) with equal gaps, round the whole circle. Each edge
    // ends kW from the sun point, farther than any corner, which is at most about 721 px away.
    for (int i = 0; i < 24; i += 2) {
        QPainterPath ray;
        const double a0 = i * M_PI / 12;
        const double a1 = (i + 1) * M_PI / 12;
        ray.moveTo(sun);
        ray.lineTo(sun + QPointF(std::cos(a0), std::sin(a0)) * kW);
        ray.lineTo(sun + QPointF(std::cos(a1), std::sin(a1)) * kW);
        ray.closeSubpath();
        p.setBrush(QColor(255, 120, 80, 28));
        p.drawPath(ray);
    }
    // The second arrow's tail lies below the bottom edge, so its shaft enters from off the canvas.
    draw_arrow(p, QPointF(kW * 0.5, kH * 0.98), QPointF(kW * 0.98, kH * 0.48), kH * 0.09);
    draw_arrow(p, QPointF(kW * 0.56, kH * 1.06), QPointF(kW * 0.84, kH * 0.75), kH * 0.07);
    // Drawn after the arrows so they stand on them: at x = 0.86 kW ≈ 881 the first arrow's centre
    // line is at y ≈ 207, against feet at 0.6 kH ≈ 205.
    draw_silhouette(p, QPointF(kW * 0.86, kH * 0.6), kH * 0.34, true);
    draw_silhouette(p, QPointF(kW * 0.92, kH * 0.53), kH * 0.36, false);
    draw_silhouette(p, QPointF(kW * 0.76, kH * 0.82), kH * 0.3, false);
    draw_silhouette(p, QPointF(kW * 0.7, kH * 0.88), kH * 0.28, true);

    // Drawn after the silhouettes and rays, so the headline covers them where they meet.
    draw_3d_lettering(p, QStringLiteral(u"广告位招租"), QPointF(kW * 0.04, kH * 0.7), kH * 0.36);
    p.setFont(lettering(kSansFamily, kH * 0.09, QFont::Bold));
    draw_shadowed_text(p, QRectF(kW * 0.52, kH * 0.04, kW * 0.45, kH * 0.14),
                       Qt::AlignRight | Qt::AlignVCenter, QStringLiteral(u"好位置 · 等您来"),
                       QColor(255, 255, 255), QColor(90, 0, 0), QPointF(2, 2));
    p.setFont(lettering(kSansFamily, kH * 0.055, QFont::Bold));
    draw_shadowed_text(p, QRectF(kW * 0.52, kH * 0.18, kW * 0.45, kH * 0.09),
                       Qt::AlignRight | Qt::AlignVCenter, QStringLiteral(u"千万用户 天天看见"),
                       QColor(255, 230, 120), QColor(90, 0, 0), QPointF(1.5, 1.5));
    p.setFont(lettering(kSansFamily, kH * 0.06, QFont::Bold));
    draw_shadowed_text(p, QRectF(kW * 0.04, kH * 0.8, kW * 0.6, kH * 0.14),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral(u"商务合作：Tavrin软件 交流群 204 816 357"),
                       QColor(255, 255, 255), QColor(90, 0, 0), QPointF(1.5, 1.5));
}

// A generic little round character: a yellow face with big eyes and a smile.
void draw_mascot(QPainter& p, QPointF centre, double r) {
    // Gradient centre shifted 0.3r up and left with a radius of 1.3r, so the face looks lit from
    // the upper left.
    QRadialGradient face(centre - QPointF(r * 0.3, r * 0.3), r * 1.3);
    face.setColorAt(0, QColor(255, 246, 170));
    face.setColorAt(1, QColor(250, 170, 20));
    p.setPen(QPen(QColor(150, 90, 0), r * 0.1));
    p.setBrush(face);
    p.drawEllipse(centre, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(centre + QPointF(-r * 0.35, -r * 0.15), r * 0.14, r * 0.22);
    p.drawEllipse(centre + QPointF(r * 0.35, -r * 0.15), r * 0.14, r * 0.22);
    // drawArc takes sixteenths of a degree: from 200° through 140°, the arc passes 270°, the
    // bottom of its box, which makes the smile.
    p.setPen(QPen(QColor(150, 40, 20), r * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - r * 0.45, centre.y() - r * 0.1, r * 0.9, r * 0.6), 200 * 16,
              140 * 16);
}

void chat_button(QPainter& p) {
    const QRectF box(0, 0, 77, 23);
    QLinearGradient face(0, 0, 0, box.height());
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(0.5, QColor(226, 238, 252));
    face.setColorAt(1, QColor(180, 206, 240));
    p.fillRect(box, QColor(200, 20, 24));  // the banner behind the button's rounded corners
    p.setPen(QPen(QColor(60, 110, 180), 1));
    p.setBrush(face);
    // Inset by half a pixel so the 1-pixel border lies on whole pixels rather than across two.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // Radius 7.5 about x = 11.5 leaves 4 px above and below in the 23-pixel button and ends at x =
    // 19, just before the text box starting at 21.
    draw_mascot(p, QPointF(11.5, 11.5), 7.5);
    p.setFont(lettering(kSansFamily, 12, QFont::Bold));
    p.setPen(QColor(20, 60, 140));
    p.drawText(QRectF(21, 0, 55, 23), Qt::AlignCenter, QStringLiteral(u"点我交谈"));
}

}  // namespace

QImage make_advert_picture() {
    QImage image = render(1024, 342, advert);
    add_grain(image, 11, 2);
    return image;
}

QImage make_chat_button_picture() {
    return render(77, 23, chat_button, 4);
}

}  // namespace generator
