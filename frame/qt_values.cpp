#include "frame/qt_values.h"

QColor qcolor(const Rgb& rgb) {
    return {rgb.red, rgb.green, rgb.blue};
}

QRect qrect(const Geometry& g) {
    return {g.x, g.y, g.width, g.height};
}
