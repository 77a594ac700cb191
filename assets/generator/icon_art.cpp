/*
 * Paints the window icon: a rounded tile with a shadow, a wood gradient, wavy grain lines clipped
 * to its shape and a two-tone rim, then a dark lower-case t centred on it with a light offset copy
 * behind. Every measure is a fraction of the side s, so the drawing fits any size. icon_image
 * draws at four times the asked size on a transparent canvas and scales down, and the grain's Dice
 * seed is fixed, so each call gives the same grain.
 */
#include "assets/generator/icon_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "assets/generator/paint_kit.h"

namespace generator {
namespace {

void draw_tile(QPainter& p, double s) {
    const QRectF tile(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    const double corner = s * 0.18;
    // Soft shadow under the tile.
    p.setPen(Qt::NoPen);
    // Three translucent copies, each lower and a little wider than the last, overlap so the shadow
    // is darkest next to the tile; the i = 3 copy lies 0.036 · s below it.
    for (int i = 3; i > 0; --i) {
        p.setBrush(QColor(0, 0, 0, 22));
        p.drawRoundedRect(tile.translated(0, s * 0.012 * i).adjusted(-i * 0.3, 0, i * 0.3, 0),
                          corner, corner);
    }
    QPainterPath shape;
    shape.addRoundedRect(tile, corner, corner);
    QLinearGradient wood(tile.topLeft(), tile.bottomRight());
    wood.setColorAt(0, QColor(232, 184, 118));
    wood.setColorAt(0.5, QColor(206, 146, 80));
    wood.setColorAt(1, QColor(170, 108, 52));
    p.setBrush(wood);
    p.drawPath(shape);
    // Grain lines that wander across the tile.
    p.save();
    p.setClipPath(shape);
    Dice dice(128);
    // Each of the fourteen lines starts in its own fourteenth of the tile's height, pushed down by
    // up to 0.6 of that band, and bends along a sine of amplitude 0.012 · s.
    for (int i = 0; i < 14; ++i) {
        const double y0 = tile.top() + tile.height() * (i + dice.real(0, 0.6)) / 14;
        QPainterPath grain;
        grain.moveTo(tile.left(), y0);
        for (int k = 1; k <= 8; ++k) {
            const double x = tile.left() + tile.width() * k / 8;
            grain.lineTo(x, y0 + std::sin(k * 0.9 + i) * s * 0.012);
        }
        p.setPen(QPen(QColor(140, 84, 36, 70), s * dice.real(0.006, 0.016)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(grain);
    }
    p.restore();
    // Bevel: a light rim at the top left, a darker one at the bottom right.
    p.setBrush(Qt::NoBrush);
    QLinearGradient rim(tile.topLeft(), tile.bottomRight());
    rim.setColorAt(0, QColor(255, 236, 200, 220));
    rim.setColorAt(1, QColor(110, 60, 20, 200));
    p.setPen(QPen(QBrush(rim), s * 0.025));
    p.drawRoundedRect(tile.adjusted(s * 0.012, s * 0.012, -s * 0.012, -s * 0.012), corner, corner);
}

void draw_letter(QPainter& p, double s) {
    QFont font = lettering(kSansFamily, s * 0.78, QFont::Black);
    QPainterPath letter;
    // The text is laid out at the origin and then moved so the centre of its bounding box lands on
    // the tile's centre, s / 2 both ways.
    letter.addText(0, 0, font, QStringLiteral("t"));
    const QRectF box = letter.boundingRect();
    letter.translate(s / 2 - box.center().x(), s * 0.5 - box.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 190, 120));  // carved edge catching the light
    // The light copy goes first and sits down and to the right, so only a thin rim of it shows
    // beside the dark letter.
    p.drawPath(letter.translated(s * 0.01, s * 0.014));
    p.setBrush(QColor(52, 30, 18));
    p.drawPath(letter);
}

void draw_icon(QPainter& p, double s) {
    draw_tile(p, s);
    draw_letter(p, s);
}

}  // namespace

QImage icon_image(int size) {
    // Drawn large and reduced, so that the smaller sizes stay crisp without hinting.
    const int big = size * 4;
    QImage canvas(big, big, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    draw_icon(p, big);
    p.end();
    return canvas.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

std::vector<QImage> make_window_icon_images() {
    // All three sizes are within the 256-pixel limit that encode_ico checks.
    return {icon_image(128), icon_image(64), icon_image(48)};
}

}  // namespace generator
