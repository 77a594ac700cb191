/*
 * Paints the first five default pictures, each a staged news still: a scene function draws the
 * whole picture on a painter, make_default_picture_N passes it to render at that scene's size, and
 * finish adds a vignette and grain. The scenes share two helpers, one for spotlights and one for
 * softened backdrop lettering, and place people by filling a Figure and passing it to draw_figure.
 * Within a scene the order of drawing decides what covers what: walls and backdrops first, the
 * spotlight just before the figure it lights, and foreground flowers, tables and logos after the
 * figures.
 */
#include "assets/generator/event_scenes.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "assets/generator/broadcast_marks.h"
#include "assets/generator/figures.h"
#include "assets/generator/paint_kit.h"

namespace generator {
namespace {

// Takes the image by value and returns it after the vignette and grain; the seed each maker passes
// is its picture's number.
QImage finish(QImage image, std::uint32_t seed) {
    add_vignette(image, 0.3);
    add_grain(image, seed, 4);
    return image;
}

// A spotlight cone falling from above onto the stage.
void draw_spot(QPainter& p, QPointF at, double radius, QColor colour) {
    // The colour is a copy, so its alpha can be changed: 110 at the centre fading to 0 at the rim,
    // leaving no hard edge.
    QRadialGradient light(at, radius);
    colour.setAlpha(110);
    light.setColorAt(0, colour);
    colour.setAlpha(0);
    light.setColorAt(1, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(at, radius, radius);
}

// Lettering on a backdrop, with the soft blur a long lens gives things behind the speaker.
void draw_backdrop_text(QPainter& p, const QRectF& box, const QString& text, double size,
                        QColor colour, int weight = QFont::Black) {
    p.setFont(lettering(kSansFamily, size, weight));
    QColor haze = colour;
    haze.setAlpha(60);
    p.setPen(haze);
    // Four faint copies at alpha 60, one pixel left, right, up and down, then the full-colour text
    // over them, so the letters carry a soft fringe.
    for (QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)}) {
        p.drawText(box.translated(d), Qt::AlignCenter, text);
    }
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void forum_stage(QPainter& p) {
    // Every position is a fraction of these, so they must match the 450 × 296 passed to render in
    // make_default_picture_1.
    const double w = 450, h = 296;
    QLinearGradient wall(0, 0, 0, h);
    wall.setColorAt(0, QColor(10, 40, 110));
    wall.setColorAt(1, QColor(4, 14, 50));
    p.fillRect(QRectF(0, 0, w, h), wall);
    // A curved band of light across the backdrop.
    QPainterPath swoosh;
    swoosh.moveTo(0, h * 0.55);
    swoosh.cubicTo(w * 0.3, h * 0.35, w * 0.7, h * 0.65, w, h * 0.3);
    swoosh.lineTo(w, h * 0.38);
    swoosh.cubicTo(w * 0.7, h * 0.72, w * 0.3, h * 0.43, 0, h * 0.63);
    swoosh.closeSubpath();
    QLinearGradient band(0, 0, w, 0);
    band.setColorAt(0, QColor(40, 160, 255, 40));
    band.setColorAt(0.5, QColor(140, 220, 255, 150));
    band.setColorAt(1, QColor(40, 160, 255, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawPath(swoosh);
    draw_backdrop_text(p, QRectF(0, h * 0.05, w * 0.62, h * 0.17),
                       QStringLiteral(u"2014 创新发展论坛"), h * 0.085, QColor(255, 255, 255));
    draw_backdrop_text(p, QRectF(0, h * 0.2, w * 0.62, h * 0.08),
                       QStringLiteral("INNOVATION & DEVELOPMENT FORUM"), h * 0.035,
                       QColor(170, 210, 255), QFont::Bold);
    // Centred on the speaker's x and drawn before the figure, so the light falls on the wall
    // behind rather than over the speaker.
    draw_spot(p, QPointF(w * 0.62, h * 0.45), h * 0.6, QColor(255, 240, 210));
    Figure speaker;
    speaker.head_centre = QPointF(w * 0.62, h * 0.38);
    speaker.head = h * 0.24;
    speaker.hair = Hair::short_neat;
    speaker.jacket = QColor(26, 28, 36);
    speaker.tie = QColor(170, 30, 40);
    speaker.speaking = true;
    speaker.turn = -0.3;
    speaker.hands = Hands::microphone;
    speaker.hand_on_right = false;
    draw_figure(p, speaker);
}

void flower_ceremony(QPainter& p) {
    const double w = 411, h = 277;
    QLinearGradient wall(0, 0, 0, h);
    wall.setColorAt(0, QColor(170, 16, 24));
    wall.setColorAt(1, QColor(110, 6, 12));
    p.fillRect(QRectF(0, 0, w, h), wall);
    draw_backdrop_text(p, QRectF(0, h * 0.04, w, h * 0.16), QStringLiteral(u"新 城 区 开 工 典 礼"),
                       h * 0.1, QColor(255, 220, 90));
    draw_spot(p, QPointF(w * 0.5, h * 0.4), h * 0.7, QColor(255, 230, 190));
    Figure left;
    left.head_centre = QPointF(w * 0.3, h * 0.38);
    left.head = h * 0.2;
    left.hair = Hair::receding;
    left.jacket = QColor(30, 32, 40);
    left.tie = QColor(190, 40, 40);
    left.turn = 0.3;
    draw_figure(p, left);
    Figure right;
    right.head_centre = QPointF(w * 0.68, h * 0.35);
    right.head = h * 0.2;
    right.hair = Hair::side_part;
    right.jacket = QColor(20, 24, 36);
    right.tie = QColor(60, 90, 160);
    right.speaking = true;
    right.turn = -0.2;
    right.hands = Hands::microphone;
    right.hand_on_right = false;
    draw_figure(p, right);
    // The flower arrangement filling the bottom of the picture.
    Dice dice(22);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        const QPointF at(dice.real(-10, w + 10), dice.real(h * 0.68, h * 1.05));
        p.setBrush(QColor(30 + dice.integer(0, 30), 110 + dice.integer(0, 50), 40));
        p.drawEllipse(at, dice.real(10, 22), dice.real(5, 10));
    }
    const QColor petals[] = {
        {230, 40, 60}, {255, 200, 40}, {250, 120, 150}, {255, 250, 245}, {240, 90, 30}};
    for (int i = 0; i < 160; ++i) {
        // pow(x, 0.7) for x in 0..1 pushes values toward 1 (0.25 becomes about 0.38), so blossoms
        // crowd toward the bottom of their band, which runs from 0.72h to 1.02h.
        const QPointF at(dice.real(-5, w + 5), h * 0.72 + std::pow(dice.real(0, 1), 0.7) * h * 0.3);
        const double r = dice.real(5, 11);
        const QColor c = petals[dice.integer(0, 4)];
        // Lighter at the upper left and darker at the rim, so each blossom reads as a ball.
        QRadialGradient bloom(at - QPointF(r * 0.3, r * 0.3), r);
        bloom.setColorAt(0, shade(c, 1.3));
        bloom.setColorAt(1, shade(c, 0.7));
        p.setBrush(bloom);
        p.drawEllipse(at, r, r);
    }
}

void company_sign_stage(QPainter& p) {
    const double w = 450, h = 292;
    p.fillRect(QRectF(0, 0, w, h), QColor(8, 8, 14));
    // The illuminated sign with a glow around it.
    const QRectF sign(w * 0.05, h * 0.08, w * 0.9, h * 0.36);
    // A radial glow fading out 0.6w from the sign's centre, painted through a rectangle over the
    // top 80% of the picture.
    QRadialGradient glow(sign.center(), w * 0.6);
    glow.setColorAt(0, QColor(40, 120, 255, 150));
    glow.setColorAt(1, QColor(40, 120, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRect(QRectF(0, 0, w, h * 0.8));
    QLinearGradient panel(sign.topLeft(), sign.bottomLeft());
    panel.setColorAt(0, QColor(20, 70, 180));
    panel.setColorAt(1, QColor(8, 30, 110));
    p.setBrush(panel);
    p.drawRoundedRect(sign, 6, 6);
    // The company's mark: three rising bars in a circle.
    const QPointF mark(sign.left() + sign.height() * 0.55, sign.center().y());
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(mark, sign.height() * 0.36, sign.height() * 0.36);
    p.setBrush(QColor(20, 90, 210));
    for (int i = 0; i < 3; ++i) {
        const double bar_h = sign.height() * (0.18 + 0.12 * i);
        p.drawRect(QRectF(mark.x() - sign.height() * 0.2 + i * sign.height() * 0.14,
                          mark.y() + sign.height() * 0.2 - bar_h, sign.height() * 0.1, bar_h));
    }
    // Insetting the sign's left edge by one sign height puts the text to the right of the mark:
    // the name in the top 70%, the English line in the bottom third.
    draw_backdrop_text(p, sign.adjusted(sign.height() * 1.0, 0, 0, -sign.height() * 0.3),
                       QStringLiteral(u"星河科技"), sign.height() * 0.46, QColor(255, 255, 255));
    draw_backdrop_text(p, sign.adjusted(sign.height() * 1.0, sign.height() * 0.66, 0, 0),
                       QStringLiteral("XINGHE TECHNOLOGY"), sign.height() * 0.15,
                       QColor(190, 220, 255), QFont::Bold);
    // Stage floor.
    QLinearGradient floor(0, h * 0.7, 0, h);
    floor.setColorAt(0, QColor(30, 30, 40));
    floor.setColorAt(1, QColor(10, 10, 14));
    p.fillRect(QRectF(0, h * 0.72, w, h * 0.28), floor);
    draw_spot(p, QPointF(w * 0.45, h * 0.55), h * 0.55, QColor(255, 245, 225));
    Figure speaker;
    speaker.head_centre = QPointF(w * 0.45, h * 0.53);
    speaker.head = h * 0.17;
    speaker.hair = Hair::short_neat;
    speaker.jacket_open = false;
    speaker.shirt = QColor(244, 246, 250);
    speaker.has_tie = false;
    speaker.speaking = true;
    speaker.hands = Hands::gesture;
    speaker.hand_on_right = true;
    speaker.turn = 0.2;
    draw_figure(p, speaker);
}

void field_report(QPainter& p) {
    const double w = 550, h = 304;
    // Rough concrete wall.
    p.fillRect(QRectF(0, 0, w, h), QColor(128, 130, 128));
    Dice dice(44);
    p.setPen(Qt::NoPen);
    // 400 translucent blotches in greys from 100 to 160, their green two above and blue two below
    // red, roughen the flat wall.
    for (int i = 0; i < 400; ++i) {
        const int g = dice.integer(100, 160);
        p.setBrush(QColor(g, g + 2, g - 2, 70));
        p.drawEllipse(QPointF(dice.real(0, w), dice.real(0, h)), dice.real(3, 18),
                      dice.real(2, 10));
    }
    p.setPen(QPen(QColor(90, 92, 90, 160), 1.2));
    // Joints every 0.26h from 0.22h, about 79 px apart at h = 304, each dropping 3 px across the
    // width.
    for (double y = h * 0.22; y < h; y += h * 0.26) {
        p.drawLine(QPointF(0, y), QPointF(w, y + 3));
    }
    // Transparent at 0.8h and opaque at the foot, so the wall fades into the ground.
    QLinearGradient ground(0, h * 0.8, 0, h);
    ground.setColorAt(0, QColor(110, 100, 86, 0));
    ground.setColorAt(1, QColor(110, 100, 86, 255));
    p.fillRect(QRectF(0, h * 0.8, w, h * 0.2), ground);

    Figure reporter;
    reporter.head_centre = QPointF(w * 0.3, h * 0.36);
    reporter.head = h * 0.2;
    reporter.hair = Hair::short_neat;
    reporter.jacket_open = false;
    reporter.shirt = QColor(70, 120, 200);
    reporter.has_tie = false;
    reporter.speaking = true;
    reporter.turn = 0.6;
    reporter.hands = Hands::interviewer_microphone;
    reporter.hand_on_right = true;
    draw_figure(p, reporter);
    Figure masked;
    masked.head_centre = QPointF(w * 0.72, h * 0.33);
    masked.head = h * 0.21;
    masked.hair = Hair::balaclava;
    masked.skin = QColor(214, 170, 140);
    masked.jacket_open = false;
    masked.shirt = QColor(60, 66, 52);
    masked.has_tie = false;
    masked.turn = -0.4;
    masked.hands = Hands::rifle;
    masked.hand_on_right = true;
    draw_figure(p, masked);
    // Drawn last, so the logo sits over both figures.
    draw_channel_logo(p, QPointF(w * 0.03, h * 0.04), h * 0.1);
}

void panel_discussion(QPainter& p) {
    const double w = 440, h = 262;
    QLinearGradient wall(0, 0, w, h);
    wall.setColorAt(0, QColor(30, 90, 170));
    wall.setColorAt(1, QColor(8, 30, 90));
    p.fillRect(QRectF(0, 0, w, h), wall);
    p.setPen(QPen(QColor(140, 200, 255, 70), 2));
    // Eight lines, each slanting 0.35w sideways while crossing the full height.
    for (int i = 0; i < 8; ++i) {
        p.drawLine(QPointF(w * (0.1 * i), 0), QPointF(w * (0.1 * i + 0.35), h));
    }
    draw_backdrop_text(p, QRectF(w * 0.45, h * 0.08, w * 0.55, h * 0.16),
                       QStringLiteral(u"高峰对话"), h * 0.1, QColor(255, 255, 255));
    draw_backdrop_text(p, QRectF(w * 0.45, h * 0.22, w * 0.55, h * 0.08),
                       QStringLiteral(u"—— 城市与未来 ——"), h * 0.045, QColor(200, 230, 255),
                       QFont::Bold);
    Figure speaker;
    speaker.head_centre = QPointF(w * 0.42, h * 0.4);
    speaker.head = h * 0.22;
    speaker.hair = Hair::receding;
    speaker.jacket = QColor(24, 26, 34);
    speaker.tie = QColor(120, 30, 60);
    speaker.speaking = true;
    speaker.turn = 0.25;
    speaker.hands = Hands::microphone;
    speaker.hand_on_right = true;
    draw_figure(p, speaker);
    // The panel table with a name card.
    QLinearGradient table(0, h * 0.82, 0, h);
    table.setColorAt(0, QColor(240, 240, 245));
    table.setColorAt(0.1, QColor(180, 40, 40));
    table.setColorAt(1, QColor(110, 16, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(table);
    p.drawRect(QRectF(0, h * 0.84, w, h * 0.16));
    p.setBrush(QColor(250, 250, 250));
    // The name card rises from 0.77h to 0.86h, so it stands in front of the table's top edge at
    // 0.84h.
    p.drawRect(QRectF(w * 0.1, h * 0.77, w * 0.18, h * 0.09));
    p.setFont(lettering(kSansFamily, h * 0.05));
    p.setPen(QColor(20, 20, 20));
    p.drawText(QRectF(w * 0.1, h * 0.77, w * 0.18, h * 0.09), Qt::AlignCenter,
               QStringLiteral(u"嘉 宾"));
    draw_channel_logo(p, QPointF(w * 0.03, h * 0.04), h * 0.1);
}

}  // namespace

// Each maker's scene size matches the w and h its scene function uses, and its number is passed on
// as the grain seed.
QImage make_default_picture_1() {
    return finish(render(450, 296, forum_stage), 1);
}
QImage make_default_picture_2() {
    return finish(render(411, 277, flower_ceremony), 2);
}
QImage make_default_picture_3() {
    return finish(render(450, 292, company_sign_stage), 3);
}
QImage make_default_picture_4() {
    return finish(render(550, 304, field_report), 4);
}
QImage make_default_picture_5() {
    return finish(render(440, 262, panel_discussion), 5);
}

}  // namespace generator
