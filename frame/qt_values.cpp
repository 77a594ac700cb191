#include "frame/qt_values.h"

QColor qcolor(const Rgb& rgb) {
    return {rgb.red, rgb.green, rgb.blue};
}

QRect qrect(const Geometry& g) {
    return {g.x, g.y, g.width, g.height};
}

Rgb rgb_of(const QColor& colour) {
    return {std::uint8_t(colour.red()), std::uint8_t(colour.green()), std::uint8_t(colour.blue())};
}
