#pragma once
// Small drawing tools shared by every scene: the lettering fonts, a seeded random source that
// gives the same numbers on every machine, colour mixing and the grain that makes a flat
// drawing read as a broadcast still.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <functional>
#include <random>

namespace generator {

inline const QString kSansFamily = QStringLiteral("Noto Sans CJK SC");
inline const QString kHeiFamily = QStringLiteral("WenQuanYi Zen Hei");

// True when both lettering families are installed; without them the pictures would differ.
bool lettering_fonts_installed();

QFont lettering(const QString& family, double pixel_size, int weight = QFont::Bold);

// std::mt19937 is fully specified; the distributions of the standard library are not, so the
// mapping to ranges is done here.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    double real(double low, double high) { return low + (high - low) * (engine_() / 4294967296.0); }
    int integer(int low, int high) {  // both ends included
        return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1));
    }

  private:
    std::mt19937 engine_;
};

QColor mix(const QColor& a, const QColor& b, double t);
QColor shade(const QColor& c, double factor);  // < 1 darker, > 1 lighter

// Draws with `paint` on a canvas `oversample` times larger (coordinates stay in final pixels)
// and averages it down, which gives soft, photographic edges.
QImage render(int width, int height, const std::function<void(QPainter&)>& paint,
              int oversample = 2);

// Adds luminance grain of the given strength (in 8-bit steps) in place.
void add_grain(QImage& image, std::uint32_t seed, int strength);

// Darkens the picture towards its corners, as a camera lens does.
void add_vignette(QImage& image, double strength);

// Text with a soft glow or drop shadow, centred in `box` unless other flags are given.
void draw_shadowed_text(QPainter& p, const QRectF& box, int flags, const QString& text,
                        const QColor& colour, const QColor& shadow, QPointF offset);

}  // namespace generator
