/*
 * Implements the shared drawing helpers: font setup, colour mixing and shading, oversampled
 * rendering, and the grain and vignette passes applied to a finished picture. Scenes call render
 * with a painting function, then run add_vignette and add_grain on its RGB32 result; both rewrite
 * every pixel in place and write alpha 255. Grain draws from a Dice seeded by the caller, so the
 * same seed and image size give the same noise.
 */
#include "assets/generator/paint_kit.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>

namespace generator {

bool lettering_fonts_installed() {
    const QStringList families = QFontDatabase::families();
    return families.contains(kSansFamily) && families.contains(kHeiFamily);
}

QFont lettering(const QString& family, double pixel_size, int weight) {
    QFont font(family);
    // Rounded to whole pixels and at least 1, so a size such as 0.4 still gives a usable font.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixel_size))));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // A linear blend of all four channels: t = 0 gives a, t = 1 gives b, and t = 0.25 between a
    // red of 0 and 1 gives 0.25.
    const double u = 1.0 - t;
    return QColor::fromRgbF(static_cast<float>(a.redF() * u + b.redF() * t),
                            static_cast<float>(a.greenF() * u + b.greenF() * t),
                            static_cast<float>(a.blueF() * u + b.blueF() * t),
                            static_cast<float>(a.alphaF() * u + b.alphaF() * t));
}

QColor shade(const QColor& c, double factor) {
    // Below 1 a channel is scaled towards black; above 1 it moves that fraction of the remaining
    // way to white, so factor 1.5 turns 0.4 into 0.4 + 0.6 · 0.5 = 0.7. Alpha is left as it was.
    auto channel = [factor](float v) {
        return static_cast<float>(
            std::clamp(factor < 1 ? v * factor : v + (1 - v) * (factor - 1), 0.0, 1.0));
    };
    return QColor::fromRgbF(channel(c.redF()), channel(c.greenF()), channel(c.blueF()), c.alphaF());
}

QImage render(int width, int height, const std::function<void(QPainter&)>& paint, int oversample) {
    QImage big(width * oversample, height * oversample, QImage::Format_ARGB32_Premultiplied);
    // Any area the paint function leaves empty ends up black, not transparent, in the RGB32
    // result.
    big.fill(Qt::black);
    {
        QPainter p(&big);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
        // Scaling the painter lets callers keep final-pixel coordinates: with oversample 2, a 616
        // × 598 scene is painted on 1232 × 1196.
        p.scale(oversample, oversample);
        paint(p);
    }
    return big.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

void add_grain(QImage& image, std::uint32_t seed, int strength) {
    Dice dice(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One offset per pixel is added to all three channels, so grain changes brightness and
            // not hue; strength 5 gives offsets from −5 to 5 inclusive.
            const int d = dice.integer(-strength, strength);
            row[x] =
                qRgb(std::clamp(qRed(row[x]) + d, 0, 255), std::clamp(qGreen(row[x]) + d, 0, 255),
                     std::clamp(qBlue(row[x]) + d, 0, 255));
        }
    }
}

void add_vignette(QImage& image, double strength) {
    const double cx = image.width() / 2.0;
    const double cy = image.height() / 2.0;
    const double reach = std::hypot(cx, cy);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // r is 0 at the centre and 1 at a corner, so f falls from 1 to 1 − strength: strength
            // 0.2 leaves corners at 80 %, and the int casts truncate downwards.
            const double r = std::hypot(x - cx, y - cy) / reach;
            const double f = 1.0 - strength * r * r;
            row[x] = qRgb(static_cast<int>(qRed(row[x]) * f), static_cast<int>(qGreen(row[x]) * f),
                          static_cast<int>(qBlue(row[x]) * f));
        }
    }
}

void draw_shadowed_text(QPainter& p, const QRectF& box, int flags, const QString& text,
                        const QColor& colour, const QColor& shadow, QPointF offset) {
    // The shadow goes first so the text covers it, leaving only the offset edge visible.
    p.setPen(shadow);
    p.drawText(box.translated(offset), flags, text);
    p.setPen(colour);
    p.drawText(box, flags, text);
}

}  // namespace generator
