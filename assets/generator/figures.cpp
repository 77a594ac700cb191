/*
 * Paints one person onto a QPainter in layers, with each later layer painting over the earlier
 * ones: long hair behind the head, the torso with collar, tie and lapels, the face, the hair on
 * top, then the arms and whatever the hands hold. `Frame` carries the head centre, the head height
 * and the side of the active hand. Every coordinate is the head centre plus a multiple of the head
 * height, with x offsets multiplied by `side` so a pose mirrors. `draw_figure` saves and restores
 * the painter, so pens and brushes set here do not leak into the caller's drawing.
 */
#include "assets/generator/figures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "assets/generator/paint_kit.h"

namespace generator {
namespace {

struct Frame {
    double x;  // head centre
    double y;
    double h;     // head height
    // Multiplies horizontal offsets in `draw_hands`, so -1 mirrors every pose to the picture's
    // left.
    double side;  // +1 when the active hand is on the picture's right
};

// Only long and bob styles have a back layer; it is painted before the torso, so the shoulders
// cover its lower part.
void draw_long_hair_back(QPainter& p, const Figure& f, const Frame& m) {
    if (f.hair != Hair::long_straight && f.hair != Hair::bob) {
        return;
    }
    // Distance below the head centre, in head heights, that the hair hangs: long hair reaches past
    // the shoulders, a bob stops near the chin.
    const double reach = f.hair == Hair::long_straight ? 1.15 : 0.62;
    QPainterPath back;
    back.moveTo(m.x - 0.5 * m.h, m.y - 0.1 * m.h);
    back.cubicTo(m.x - 0.62 * m.h, m.y + 0.4 * m.h, m.x - 0.62 * m.h, m.y + reach * m.h,
                 m.x - 0.5 * m.h, m.y + reach * m.h);
    back.lineTo(m.x + 0.5 * m.h, m.y + reach * m.h);
    back.cubicTo(m.x + 0.62 * m.h, m.y + reach * m.h, m.x + 0.62 * m.h, m.y + 0.4 * m.h,
                 m.x + 0.5 * m.h, m.y - 0.1 * m.h);
    back.closeSubpath();
    p.setPen(Qt::NoPen);
    // Darker than the front hair so it reads as lying in shadow behind the head.
    p.setBrush(shade(f.hair_colour, 0.8));
    p.drawPath(back);
}

void draw_torso(QPainter& p, const Figure& f, const Frame& m, double bottom) {
    const double neck_y = m.y + 0.6 * m.h;
    const double shoulder_y = m.y + 0.85 * m.h;
    const double half = 1.08 * m.h;
    const QColor outer = f.jacket_open ? f.jacket : f.shirt;

    // Neck, shaded under the chin.
    QLinearGradient neck_shade(0, m.y + 0.3 * m.h, 0, shoulder_y);
    // Under a balaclava the neck takes the hood colour, so the hood seems to run down into the
    // collar.
    neck_shade.setColorAt(0, shade(f.hair == Hair::balaclava ? QColor(24, 24, 28) : f.skin, 0.7));
    neck_shade.setColorAt(1, shade(f.hair == Hair::balaclava ? QColor(24, 24, 28) : f.skin, 0.9));
    p.setPen(Qt::NoPen);
    p.setBrush(neck_shade);
    p.drawRect(QRectF(m.x - 0.19 * m.h, m.y + 0.3 * m.h, 0.38 * m.h, 0.55 * m.h));

    // Sloping shoulders rounding into the upper arms, which hang to the picture's edge.
    QPainterPath body;
    body.moveTo(m.x - 0.22 * m.h, neck_y);
    // One closed outline: from the left of the neck, the s = -1 pass runs out over the shoulder
    // and down the left arm to `bottom`; the s = +1 pass crosses the bottom and climbs the right
    // arm back to the neck. That is why the two passes list their points in opposite order.
    for (double s : {-1.0, 1.0}) {
        if (s > 0) {
            body.lineTo(m.x + s * half + s * 0.06 * m.h, bottom);
            body.lineTo(m.x + s * (half + 0.1 * m.h), shoulder_y + 1.1 * m.h);
            body.cubicTo(m.x + s * (half + 0.12 * m.h), shoulder_y + 0.7 * m.h,
                         m.x + s * (half + 0.14 * m.h), shoulder_y + 0.3 * m.h, m.x + s * half,
                         shoulder_y + 0.12 * m.h);
            body.cubicTo(m.x + s * 0.85 * m.h, shoulder_y - 0.06 * m.h, m.x + s * 0.5 * m.h,
                         neck_y + 0.12 * m.h, m.x + s * 0.22 * m.h, neck_y);
        } else {
            body.cubicTo(m.x + s * 0.5 * m.h, neck_y + 0.12 * m.h, m.x + s * 0.85 * m.h,
                         shoulder_y - 0.06 * m.h, m.x + s * half, shoulder_y + 0.12 * m.h);
            body.cubicTo(m.x + s * (half + 0.14 * m.h), shoulder_y + 0.3 * m.h,
                         m.x + s * (half + 0.12 * m.h), shoulder_y + 0.7 * m.h,
                         m.x + s * (half + 0.1 * m.h), shoulder_y + 1.1 * m.h);
            body.lineTo(m.x + s * half + s * 0.06 * m.h, bottom);
        }
    }
    body.closeSubpath();
    QLinearGradient cloth(m.x - half, 0, m.x + half, 0);
    cloth.setColorAt(0, shade(outer, 0.62));
    // The highlight stop moves with the head's turn, from 0.48 at turn -1 to 0.28 at turn 1, so
    // light falls on the side the figure faces.
    cloth.setColorAt(0.38 - 0.1 * f.turn, shade(outer, 1.1));
    cloth.setColorAt(1, shade(outer, 0.7));
    p.setBrush(cloth);
    p.drawPath(body);
    // The inner edges of the hanging arms.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shade(outer, 0.55), 0.035 * m.h, Qt::SolidLine, Qt::RoundCap));
    for (double s : {-1.0, 1.0}) {
        QPainterPath seam;
        seam.moveTo(m.x + s * 0.82 * m.h, shoulder_y + 0.45 * m.h);
        seam.quadTo(m.x + s * 0.76 * m.h, shoulder_y + 1.2 * m.h, m.x + s * 0.8 * m.h, bottom);
        p.drawPath(seam);
    }
    p.setPen(Qt::NoPen);

    // Shirt front and collar.
    const double v_bottom = shoulder_y + (f.jacket_open ? 1.1 : 0.35) * m.h;
    QPainterPath front;
    front.moveTo(m.x - 0.26 * m.h, m.y + 0.6 * m.h);
    front.lineTo(m.x + 0.26 * m.h, m.y + 0.6 * m.h);
    front.lineTo(m.x + (f.jacket_open ? 0.3 : 0.1) * m.h, shoulder_y + 0.1 * m.h);
    front.lineTo(m.x, v_bottom);
    front.lineTo(m.x - (f.jacket_open ? 0.3 : 0.1) * m.h, shoulder_y + 0.1 * m.h);
    front.closeSubpath();
    // Inside the V: the shirt when a jacket is worn, otherwise shaded skin at the open neck.
    p.setBrush(f.jacket_open ? f.shirt : shade(f.skin, 0.85));
    p.drawPath(front);
    if (!f.jacket_open) {
        // Buttons and placket of a shirt worn without a jacket.
        p.setPen(QPen(shade(f.shirt, 0.8), m.h * 0.025));
        p.drawLine(QPointF(m.x, v_bottom), QPointF(m.x, bottom));
        p.setPen(Qt::NoPen);
        p.setBrush(shade(f.shirt, 0.7));
        // Buttons start a quarter head below the V and repeat every 0.45 head heights until
        // `bottom`; at a 60 px head, one every 27 px.
        for (double y = v_bottom + 0.25 * m.h; y < bottom; y += 0.45 * m.h) {
            p.drawEllipse(QPointF(m.x + 0.05 * m.h, y), 0.03 * m.h, 0.03 * m.h);
        }
    }
    // Collar points.
    p.setBrush(shade(f.shirt, 1.05));
    for (double s : {-1.0, 1.0}) {
        QPainterPath collar;
        collar.moveTo(m.x + s * 0.26 * m.h, m.y + 0.55 * m.h);
        collar.lineTo(m.x + s * 0.05 * m.h, m.y + 0.78 * m.h);
        collar.lineTo(m.x + s * 0.3 * m.h, m.y + 0.86 * m.h);
        collar.closeSubpath();
        p.drawPath(collar);
    }
    // Painted after the collar points, so the knot lies over them, and its blade ends half a head
    // below the V.
    if (f.has_tie) {
        QPainterPath tie;
        tie.moveTo(m.x - 0.07 * m.h, m.y + 0.74 * m.h);
        tie.lineTo(m.x + 0.07 * m.h, m.y + 0.74 * m.h);
        tie.lineTo(m.x + 0.05 * m.h, m.y + 0.86 * m.h);
        tie.lineTo(m.x + 0.13 * m.h, v_bottom + 0.35 * m.h);
        tie.lineTo(m.x, v_bottom + 0.5 * m.h);
        tie.lineTo(m.x - 0.13 * m.h, v_bottom + 0.35 * m.h);
        tie.lineTo(m.x - 0.05 * m.h, m.y + 0.86 * m.h);
        tie.closeSubpath();
        QLinearGradient silk(m.x - 0.13 * m.h, 0, m.x + 0.13 * m.h, 0);
        silk.setColorAt(0, shade(f.tie, 0.8));
        silk.setColorAt(0.5, shade(f.tie, 1.15));
        silk.setColorAt(1, shade(f.tie, 0.75));
        p.setBrush(silk);
        p.drawPath(tie);
    }
    // Painted after the tie, so the lapels lie over its edges; the line and the dot below are the
    // jacket opening and its button.
    if (f.jacket_open) {
        // Lapels folded over the shirt.
        p.setBrush(shade(f.jacket, 1.18));
        for (double s : {-1.0, 1.0}) {
            QPainterPath lapel;
            lapel.moveTo(m.x + s * 0.3 * m.h, m.y + 0.66 * m.h);
            lapel.lineTo(m.x + s * 0.55 * m.h, shoulder_y + 0.35 * m.h);
            lapel.lineTo(m.x + s * 0.4 * m.h, shoulder_y + 0.45 * m.h);
            lapel.lineTo(m.x + s * 0.02 * m.h, v_bottom + 0.05 * m.h);
            lapel.lineTo(m.x + s * 0.22 * m.h, shoulder_y + 0.15 * m.h);
            lapel.closeSubpath();
            p.drawPath(lapel);
        }
        p.setPen(QPen(shade(f.jacket, 0.6), m.h * 0.02));
        p.drawLine(QPointF(m.x, v_bottom), QPointF(m.x - 0.02 * m.h, bottom));
        p.setPen(Qt::NoPen);
        p.setBrush(shade(f.jacket, 0.5));
        p.drawEllipse(QPointF(m.x - 0.04 * m.h, v_bottom + 0.35 * m.h), 0.035 * m.h, 0.035 * m.h);
    }
}

void draw_face(QPainter& p, const Figure& f, const Frame& m) {
    const double w = 0.4 * m.h;  // half width
    // Horizontal shift of the features for a turned head: at turn 1 and a 60 px head, 5.4 px.
    const double t = f.turn * 0.09 * m.h;
    p.setPen(Qt::NoPen);
    // Ears.
    p.setBrush(shade(f.skin, 0.85));
    // The ears move by half the shift in the opposite direction, against the features, which makes
    // the head look rotated rather than slid sideways.
    p.drawEllipse(QPointF(m.x - w + 0.02 * m.h - t * 0.5, m.y + 0.02 * m.h), 0.07 * m.h,
                  0.12 * m.h);
    p.drawEllipse(QPointF(m.x + w - 0.02 * m.h - t * 0.5, m.y + 0.02 * m.h), 0.07 * m.h,
                  0.12 * m.h);

    QPainterPath head;
    head.moveTo(m.x, m.y - 0.5 * m.h);
    head.cubicTo(m.x + 1.15 * w, m.y - 0.5 * m.h, m.x + w, m.y + 0.2 * m.h, m.x + 0.55 * w + t,
                 m.y + 0.38 * m.h);
    head.quadTo(m.x + t, m.y + 0.55 * m.h, m.x - 0.55 * w + t, m.y + 0.38 * m.h);
    head.cubicTo(m.x - w, m.y + 0.2 * m.h, m.x - 1.15 * w, m.y - 0.5 * m.h, m.x, m.y - 0.5 * m.h);
    QRadialGradient skin(QPointF(m.x + t - 0.1 * m.h, m.y - 0.1 * m.h), 0.6 * m.h);
    skin.setColorAt(0, shade(f.skin, 1.08));
    skin.setColorAt(0.7, f.skin);
    skin.setColorAt(1, shade(f.skin, 0.78));
    p.setBrush(skin);
    p.drawPath(head);

    // The hood repaints the whole head; the early return skips the brows, nose and mouth, and
    // `draw_hair` also draws nothing for this style.
    if (f.hair == Hair::balaclava) {
        // Only an eye slit shows through the knitted hood.
        p.setBrush(QColor(24, 24, 28));
        p.drawPath(head);
        p.setBrush(f.skin);
        p.drawRoundedRect(QRectF(m.x - 0.3 * m.h + t, m.y - 0.1 * m.h, 0.6 * m.h, 0.16 * m.h),
                          0.06 * m.h, 0.06 * m.h);
        p.setBrush(QColor(20, 16, 14));
        for (double s : {-1.0, 1.0}) {
            p.drawEllipse(QPointF(m.x + s * 0.15 * m.h + t, m.y - 0.02 * m.h), 0.045 * m.h,
                          0.04 * m.h);
        }
        return;
    }

    // Eyes, brows, nose, mouth.
    for (double s : {-1.0, 1.0}) {
        const QPointF eye(m.x + s * 0.16 * m.h + t, m.y - 0.02 * m.h);
        p.setBrush(QColor(250, 250, 248));
        p.drawEllipse(eye, 0.065 * m.h, 0.032 * m.h);
        p.setBrush(QColor(40, 28, 22));
        // Pupils shift a further quarter of t, so the gaze leads the turn.
        p.drawEllipse(eye + QPointF(t * 0.25, 0), 0.034 * m.h, 0.032 * m.h);
        p.setPen(QPen(shade(f.hair_colour, 1.1), 0.035 * m.h, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(eye + QPointF(-0.08 * m.h, -0.08 * m.h), eye + QPointF(0.08 * m.h, -0.09 * m.h));
        p.setPen(Qt::NoPen);
    }
    p.setPen(QPen(shade(f.skin, 0.7), 0.025 * m.h, Qt::SolidLine, Qt::RoundCap));
    // The nose moves by 1.2 to 1.4 times t and the mouth by 1.1 times, more than the eyes, because
    // they stand further forward on a turned face.
    p.drawLine(QPointF(m.x + 1.2 * t, m.y + 0.02 * m.h),
               QPointF(m.x + 1.4 * t + 0.03 * m.h, m.y + 0.16 * m.h));
    p.drawLine(QPointF(m.x + 1.4 * t + 0.03 * m.h, m.y + 0.16 * m.h),
               QPointF(m.x + 1.2 * t - 0.04 * m.h, m.y + 0.17 * m.h));
    p.setPen(Qt::NoPen);
    const QPointF mouth(m.x + 1.1 * t, m.y + 0.28 * m.h);
    // An open dark oval when speaking, otherwise a thin curved line.
    if (f.speaking) {
        p.setBrush(QColor(110, 40, 40));
        p.drawEllipse(mouth, 0.09 * m.h, 0.04 * m.h);
    } else {
        p.setPen(QPen(QColor(160, 80, 75), 0.03 * m.h, Qt::SolidLine, Qt::RoundCap));
        QPainterPath smile;
        smile.moveTo(mouth + QPointF(-0.09 * m.h, 0));
        smile.quadTo(mouth + QPointF(0, 0.04 * m.h), mouth + QPointF(0.09 * m.h, 0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(smile);
        p.setPen(Qt::NoPen);
    }
}

void draw_hair(QPainter& p, const Figure& f, const Frame& m) {
    const double w = 0.4 * m.h;
    p.setPen(Qt::NoPen);
    // Lighter at the crown and darkening towards the head centre, like a sheen on the hair.
    QLinearGradient gloss(0, m.y - 0.55 * m.h, 0, m.y);
    gloss.setColorAt(0, shade(f.hair_colour, 1.25));
    gloss.setColorAt(1, f.hair_colour);
    p.setBrush(gloss);
    QPainterPath hair;
    switch (f.hair) {
        case Hair::balaclava:
            return;
        case Hair::short_neat:
        // Both styles share one outline; only a hairline control point differs, -0.2 half widths
        // for a side part against 0.3.
        case Hair::side_part:
            hair.moveTo(m.x - 1.02 * w, m.y + 0.02 * m.h);
            hair.cubicTo(m.x - 1.2 * w, m.y - 0.72 * m.h, m.x + 1.2 * w, m.y - 0.72 * m.h,
                         m.x + 1.02 * w, m.y + 0.02 * m.h);
            hair.lineTo(m.x + 0.94 * w, m.y - 0.12 * m.h);
            hair.cubicTo(m.x + 0.6 * w, m.y - 0.22 * m.h,
                         m.x + (f.hair == Hair::side_part ? -0.2 : 0.3) * w, m.y - 0.3 * m.h,
                         m.x - 0.5 * w, m.y - 0.22 * m.h);
            hair.lineTo(m.x - 0.94 * w, m.y - 0.1 * m.h);
            hair.closeSubpath();
            break;
        // Two separate closed patches above the ears leave the crown bare.
        case Hair::receding:
            hair.moveTo(m.x - 1.02 * w, m.y + 0.0 * m.h);
            hair.cubicTo(m.x - 1.12 * w, m.y - 0.4 * m.h, m.x - 0.8 * w, m.y - 0.48 * m.h,
                         m.x - 0.4 * w, m.y - 0.5 * m.h);
            hair.lineTo(m.x - 0.75 * w, m.y - 0.25 * m.h);
            hair.lineTo(m.x - 0.92 * w, m.y - 0.05 * m.h);
            hair.closeSubpath();
            hair.moveTo(m.x + 1.02 * w, m.y + 0.0 * m.h);
            hair.cubicTo(m.x + 1.12 * w, m.y - 0.4 * m.h, m.x + 0.8 * w, m.y - 0.48 * m.h,
                         m.x + 0.4 * w, m.y - 0.5 * m.h);
            hair.lineTo(m.x + 0.75 * w, m.y - 0.25 * m.h);
            hair.lineTo(m.x + 0.92 * w, m.y - 0.05 * m.h);
            hair.closeSubpath();
            break;
        case Hair::long_straight:
        // Both share the top outline; their different lengths come only from
        // `draw_long_hair_back`.
        case Hair::bob:
            hair.moveTo(m.x - 1.12 * w, m.y + 0.3 * m.h);
            hair.cubicTo(m.x - 1.35 * w, m.y - 0.85 * m.h, m.x + 1.35 * w, m.y - 0.85 * m.h,
                         m.x + 1.12 * w, m.y + 0.3 * m.h);
            hair.lineTo(m.x + 0.95 * w, m.y - 0.05 * m.h);
            hair.cubicTo(m.x + 0.7 * w, m.y - 0.3 * m.h, m.x - 0.1 * w, m.y - 0.38 * m.h,
                         m.x - 0.75 * w, m.y - 0.2 * m.h);
            hair.lineTo(m.x - 0.95 * w, m.y - 0.02 * m.h);
            hair.closeSubpath();
            break;
    }
    p.drawPath(hair);
}

// A sleeve from the shoulder through the elbow to the hand, with the hand drawn last.
void draw_arm(QPainter& p, const Figure& f, QPointF shoulder, QPointF elbow, QPointF hand,
              double thickness) {
    // The sleeve is the jacket when one is worn, else the shirt, matching the torso's outer layer.
    const QColor sleeve = f.jacket_open ? f.jacket : f.shirt;
    QPainterPath arm;
    arm.moveTo(shoulder);
    // The elbow is a control point, so the curve bends towards it without passing through it.
    arm.quadTo(elbow, hand);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shade(sleeve, 0.78), thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arm);
    p.setPen(
        QPen(shade(sleeve, 0.95), thickness * 0.55, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A narrower, lighter stroke shifted up and to the left over the dark one gives the sleeve a
    // highlighted side.
    p.drawPath(arm.translated(-thickness * 0.12, -thickness * 0.12));
    p.setPen(Qt::NoPen);
    // A shirt-coloured cuff circle, then the hand drawn slightly above it.
    p.setBrush(f.shirt);
    p.drawEllipse(hand, thickness * 0.42, thickness * 0.42);
    p.setBrush(shade(f.skin, 0.95));
    p.drawEllipse(hand + QPointF(0, -thickness * 0.15), thickness * 0.38, thickness * 0.46);
}

void draw_microphone(QPainter& p, QPointF grip, QPointF head, double h) {
    p.setPen(QPen(QColor(25, 25, 28), 0.11 * h, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(grip, head);
    QRadialGradient mesh(head - QPointF(0.03 * h, 0.03 * h), 0.12 * h);
    mesh.setColorAt(0, QColor(190, 190, 196));
    mesh.setColorAt(1, QColor(70, 70, 78));
    p.setPen(Qt::NoPen);
    p.setBrush(mesh);
    p.drawEllipse(head, 0.1 * h, 0.1 * h);
}

void draw_hands(QPainter& p, const Figure& f, const Frame& m) {
    const double s = m.side;
    const QPointF shoulder(m.x + s * 1.15 * m.h, m.y + 1.05 * m.h);
    const double thick = 0.42 * m.h;
    switch (f.hands) {
        case Hands::resting:
            return;
        // The microphone is drawn before the arm, so the hand covers its grip; the arm starts 0.6
        // head heights below the shoulder point.
        case Hands::microphone: {
            const QPointF hand(m.x + s * 0.3 * m.h, m.y + 0.75 * m.h);
            draw_microphone(p, hand, QPointF(m.x + s * 0.12 * m.h, m.y + 0.44 * m.h), m.h);
            draw_arm(p, f, shoulder + QPointF(0, 0.6 * m.h),
                     QPointF(m.x + s * 0.9 * m.h, m.y + 2.3 * m.h), hand, thick);
            return;
        }
        case Hands::interviewer_microphone: {
            // The microphone is held out towards the person across from the speaker.
            const QPointF hand(m.x + s * 1.6 * m.h, m.y + 1.2 * m.h);
            draw_arm(p, f, shoulder + QPointF(0, 0.3 * m.h),
                     QPointF(m.x + s * 1.1 * m.h, m.y + 2.0 * m.h), hand, thick);
            draw_microphone(p, hand, hand + QPointF(s * 0.4 * m.h, -0.35 * m.h), m.h);
            // A red block on the handle just beside the hand.
            p.setBrush(QColor(210, 40, 40));
            p.drawRect(QRectF(hand.x() + s * 0.12 * m.h - 0.09 * m.h, hand.y() - 0.25 * m.h,
                              0.18 * m.h, 0.14 * m.h));
            return;
        }
        case Hands::gesture: {
            const QPointF hand(m.x + s * 1.75 * m.h, m.y + 0.35 * m.h);
            draw_arm(p, f, shoulder, QPointF(m.x + s * 1.9 * m.h, m.y + 1.5 * m.h), hand, thick);
            p.setPen(QPen(shade(f.skin, 0.95), 0.08 * m.h, Qt::SolidLine, Qt::RoundCap));
            // Four fingers fanned at -0.5, -0.17, 0.16 and 0.49 radians around vertical, each
            // tilted towards the active side by 0.12 head heights.
            for (int i = 0; i < 4; ++i) {
                const double a = -0.5 + i * 0.33;
                p.drawLine(hand, hand + QPointF(s * 0.12 * m.h + std::sin(a) * 0.25 * m.h,
                                                -std::cos(a) * 0.27 * m.h));
            }
            p.setPen(Qt::NoPen);
            return;
        }
        case Hands::rifle: {
            // A long gun held slanting across the chest, muzzle up: wooden stock, dark
            // receiver with a curved magazine, thin barrel.
            const QPointF butt(m.x + s * 0.9 * m.h, m.y + 2.6 * m.h);
            // The muzzle lies on the side opposite the butt, so the gun crosses the chest
            // diagonally.
            const QPointF muzzle(m.x - s * 1.5 * m.h, m.y + 0.1 * m.h);
            const QPointF along = muzzle - butt;
            // A unit vector perpendicular to the barrel, multiplied by `side`, so the magazine
            // curves to the same side of the gun when the pose is mirrored.
            const QPointF down =
                QPointF(-along.y(), along.x()) * (s / std::hypot(along.x(), along.y()));
            p.setPen(QPen(QColor(96, 58, 30), 0.24 * m.h, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(butt, butt + along * 0.3);
            p.setPen(QPen(QColor(34, 34, 36), 0.17 * m.h, Qt::SolidLine, Qt::FlatCap));
            // The receiver starts at 0.28 of the length, overlapping the stock, which ends at 0.3,
            // so no gap shows between the two flat-capped strokes.
            p.drawLine(butt + along * 0.28, butt + along * 0.6);
            p.setPen(QPen(QColor(24, 24, 26), 0.07 * m.h, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(butt + along * 0.6, muzzle);
            QPainterPath magazine;
            const QPointF root = butt + along * 0.45;
            magazine.moveTo(root);
            magazine.quadTo(root + down * 0.25 * m.h, root + down * 0.5 * m.h + along * 0.06);
            p.setPen(QPen(QColor(30, 30, 32), 0.12 * m.h, Qt::SolidLine, Qt::FlatCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(magazine);
            p.setPen(Qt::NoPen);
            // The arms are drawn after the gun so the hands lie over it, one at 0.3 and one at
            // 0.62 of the way from butt to muzzle.
            draw_arm(p, f, QPointF(m.x + s * 1.2 * m.h, m.y + 1.2 * m.h),
                     QPointF(m.x + s * 1.3 * m.h, m.y + 2.2 * m.h), butt + (muzzle - butt) * 0.3,
                     thick);
            draw_arm(p, f, QPointF(m.x - s * 1.2 * m.h, m.y + 1.2 * m.h),
                     QPointF(m.x - s * 1.0 * m.h, m.y + 2.1 * m.h), butt + (muzzle - butt) * 0.62,
                     thick);
            return;
        }
    }
}

}  // namespace

void draw_figure(QPainter& p, const Figure& f) {
    p.save();
    const Frame m{f.head_centre.x(), f.head_centre.y(), f.head, f.hand_on_right ? 1.0 : -1.0};
    // A positive `torso_length` ends the body that many head heights below the head centre; zero
    // pushes the bottom far below the painter's window. For example, a window 1080 high, head
    // centre at y 400 and a 60 px head give 1080 + 400 + 360 = 1840, so the clothing runs off the
    // picture.
    const double bottom =
        f.torso_length > 0 ? m.y + f.torso_length * m.h : p.window().height() + m.y + 6 * m.h;
    // Order matters: each call paints over the previous ones.
    draw_long_hair_back(p, f, m);
    draw_torso(p, f, m, bottom);
    draw_face(p, f, m);
    draw_hair(p, f, m);
    draw_hands(p, f, m);
    p.restore();
}

}  // namespace generator
