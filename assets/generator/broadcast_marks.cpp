/*
 * Paints the invented channel's marks straight onto a caller's QPainter: the corner logo, the
 * studio globe and the programme title. Each function brackets its drawing with save and restore,
 * so the opacity, clip, pen, brush and font it sets do not carry into the caller's later drawing.
 * All sizes are scaled from the height, radius or box passed in.
 */
#include "assets/generator/broadcast_marks.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>

#include "assets/generator/paint_kit.h"

namespace generator {

void draw_channel_logo(QPainter& p, QPointF origin, double height) {
    p.save();
    // Applies to the ring, star and both text lines until restore.
    p.setOpacity(0.85);
    const double r = height / 2;
    const QPointF centre = origin + QPointF(r, r);
    // A ring with a rising star: the channel's emblem.
    p.setPen(QPen(QColor(255, 255, 255), height * 0.09));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r * 0.86, r * 0.86);
    QPainterPath star;
    // Ten points alternating between 0.62r and 0.26r, starting straight up at −π/2 and stepping
    // 36°, give a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = (i % 2 == 0 ? 0.62 : 0.26) * r;
        const QPointF pt = centre + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 64));
    p.drawPath(star);
    p.setFont(lettering(kSansFamily, height * 0.5, QFont::Black));
    p.setPen(QColor(255, 255, 255));
    // The name starts 1.1 × height right of the origin, in the upper 62% of the height; the
    // English line sits below it from 0.6 × height.
    p.drawText(QRectF(origin.x() + height * 1.1, origin.y(), height * 3, height * 0.62),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(u"晨星卫视"));
    p.setFont(lettering(kSansFamily, height * 0.26, QFont::Bold));
    p.drawText(
        QRectF(origin.x() + height * 1.12, origin.y() + height * 0.6, height * 3, height * 0.4),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MORNING STAR TV"));
    p.restore();
}

void draw_globe(QPainter& p, QPointF centre, double radius) {
    p.save();
    // Drawn first and 1.5 × radius wide, fading to transparent at its rim, so the sea disc covers
    // its centre.
    QRadialGradient halo(centre, radius * 1.5);
    halo.setColorAt(0.6, QColor(120, 200, 255, 120));
    halo.setColorAt(1, QColor(120, 200, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, radius * 1.5, radius * 1.5);

    QRadialGradient sea(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.4);
    sea.setColorAt(0, QColor(120, 210, 255));
    sea.setColorAt(0.55, QColor(20, 110, 210));
    sea.setColorAt(1, QColor(6, 40, 120));
    p.setBrush(sea);
    p.drawEllipse(centre, radius, radius);

    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    // Land and grid that stray past the disc are cut off; the clip ends with restore.
    p.setClipPath(disc);
    // Land masses: loose blobs in a lighter cyan, as on a studio display globe.
    Dice dice(20140325);
    p.setBrush(QColor(150, 230, 255, 200));
    const QPointF lands[] = {{-0.35, -0.35}, {0.25, -0.45}, {0.45, 0.05},
                             {-0.15, 0.3},   {0.1, 0.55},   {-0.6, 0.1}};
    for (const QPointF& at : lands) {
        // A smooth closed curve through jittered points: each corner is rounded off by
        // running the curve from midpoint to midpoint.
        const QPointF c = centre + at * radius;
        constexpr int kPoints = 9;
        std::array<QPointF, kPoints> corners;
        for (int i = 0; i < kPoints; ++i) {
            const double a = 2 * M_PI * i / kPoints;
            const double rr = radius * dice.real(0.12, 0.26);
            // Each corner lies 0.12 to 0.26 of the radius out and is stretched 1.3 times sideways,
            // so the blobs are wider than tall.
            corners[static_cast<std::size_t>(i)] =
                c + QPointF(std::cos(a) * rr * 1.3, std::sin(a) * rr);
        }
        QPainterPath blob;
        // Starting at the midpoint of the last and first corners makes the final quadTo, which
        // wraps to corner 0 through the modulo, end exactly where the path began.
        blob.moveTo((corners[kPoints - 1] + corners[0]) / 2);
        for (int i = 0; i < kPoints; ++i) {
            const QPointF& corner = corners[static_cast<std::size_t>(i)];
            const QPointF& next = corners[static_cast<std::size_t>((i + 1) % kPoints)];
            blob.quadTo(corner, (corner + next) / 2);
        }
        p.drawPath(blob);
    }
    // Meridians and parallels.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 240, 255, 110), radius * 0.02));
    for (int i = 1; i < 6; ++i) {
        // Meridians keep the full height and take half-widths r·cos(iπ/6), for example 0.87r at i
        // = 1 and 0 at i = 3, the central line.
        const double w = radius * std::cos(M_PI * i / 6);
        p.drawEllipse(centre, w, radius);
        // Parallels at y = r·sin((i − 3)π/6), that is −0.87r, −0.5r, 0, 0.5r, 0.87r for i = 1..5,
        // each as wide as the sphere's chord there, √(r² − y²); max keeps the root from a slightly
        // negative argument.
        const double y = radius * std::sin(M_PI * (i - 3) / 6);
        const double half = std::sqrt(std::max(0.0, radius * radius - y * y));
        p.drawEllipse(QPointF(centre.x(), centre.y() + y), half, radius * 0.06);
    }
    // Specular highlight.
    QRadialGradient shine(centre - QPointF(radius * 0.4, radius * 0.45), radius * 0.6);
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void draw_programme_title(QPainter& p, const QRectF& box) {
    p.save();
    const double h = box.height();
    p.setFont(lettering(kSansFamily, h * 0.56, QFont::Black));
    QLinearGradient gold(0, box.top(), 0, box.top() + h * 0.66);
    gold.setColorAt(0, QColor(255, 250, 220));
    gold.setColorAt(0.5, QColor(255, 214, 90));
    gold.setColorAt(1, QColor(220, 150, 20));
    QPainterPath title;
    const QString text = QStringLiteral(u"晨星新闻");
    // Centred by hand: the advance width measured with the same font is taken from the box width
    // and split on both sides, with the baseline at 60% of the box height.
    const QFontMetricsF metrics(p.font());
    const double width = metrics.horizontalAdvance(text);
    title.addText(box.left() + (box.width() - width) / 2, box.top() + h * 0.6, p.font(), text);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 20, 60, 160));
    // A dark translucent copy 3% right and 4% down of the box height serves as the drop shadow
    // under the gold face.
    p.drawPath(title.translated(h * 0.03, h * 0.04));
    p.setBrush(gold);
    p.setPen(QPen(QColor(255, 255, 255, 180), h * 0.01));
    p.drawPath(title);

    p.setFont(lettering(kSansFamily, h * 0.17, QFont::Bold));
    p.setPen(QColor(220, 240, 255));
    p.drawText(QRectF(box.left(), box.top() + h * 0.68, box.width(), h * 0.3),
               Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("MORNING STAR NEWS"));
    p.restore();
}

}  // namespace generator
