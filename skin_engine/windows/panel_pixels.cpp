#include "skin_engine/windows/panel_pixels.h"

#include <algorithm>
#include <cmath>

namespace skin {
namespace {

// Far beyond any control of the window; a larger panel is refused before anything is allocated.
constexpr int kMaxSide = 4096;

// A channel's value to the nearest step, halves upwards as lround takes them; inline, because
// mingw-w64's lround is a library call and the window's panels round three times a pixel.
std::uint8_t rounded_channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5);
}

std::uint32_t pixel_of(double r, double g, double b) {
    return std::uint32_t{rounded_channel(r)} << 16 | std::uint32_t{rounded_channel(g)} << 8 |
           rounded_channel(b);
}

double red(std::uint32_t pixel) {
    return (pixel >> 16) & 0xFF;
}
double green(std::uint32_t pixel) {
    return (pixel >> 8) & 0xFF;
}
double blue(std::uint32_t pixel) {
    return pixel & 0xFF;
}

// The fill at height `y` of a panel `height` high, as the skin's gradient runs.
Rgba fill_at(const PanelLook& look, double y, int height) {
    const double t = height > 1 ? y / (height - 1) : 0.0;
    switch (look.gradient) {
        case Gradient::flat:
            return look.top;
        case Gradient::glossy:
            // A bright upper half with a crisp step to the body, the classic glass button.
            if (t < 0.5) {
                return mix(look.top, mix(look.top, look.bottom, 0.35), t / 0.49);
            }
            return mix(mix(look.top, look.bottom, 0.75), look.bottom, (t - 0.5) / 0.5);
        default:
            return mix(look.top, look.bottom, t);
    }
}

// How far the point lies outside the rounded rectangle (negative inside), in pixels.
double distance_outside(double x, double y, double width, double height, double radius,
                        bool rounded_top_only) {
    const double r = y < height / 2 || !rounded_top_only ? radius : 0.0;
    const double cx = std::clamp(x, r, width - r);
    const double cy = std::clamp(y, r, height - r);
    const double dx = x - cx;
    const double dy = y - cy;
    if (r > 0 && dx != 0 && dy != 0) {
        return std::hypot(dx, dy) - r;
    }
    // Along the straight edges: the distance to the nearest edge, negative inside.
    const double inside = std::min({x, y, width - x, height - y});
    return -inside;
}

double coverage(double distance) {
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

}  // namespace

Rgba mix(Rgba a, Rgba b, double towards_b) {
    auto channel = [towards_b](std::uint8_t x, std::uint8_t y) {
        return rounded_channel(x + (y - x) * towards_b);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

bool paint_panel(std::span<std::uint32_t> pixels, int width, int height, const PanelLook& look) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    const double radius = std::clamp<double>(look.radius, 0.0, std::min(width, height) / 2.0);
    const double border = std::max(0, look.border_width);
    // A header open at the bottom is a taller shape cut off: no border and no rounding below.
    const double shape_height = look.rounded_top_only ? height + border + 1 : height;
    for (int y = 0; y < height; ++y) {
        const Rgba fill = fill_at(look, y, height);
        for (int x = 0; x < width; ++x) {
            // Pixel centres: the shape's edge runs along the control's outer pixel edges.
            const double d = distance_outside(x + 0.5, y + 0.5, width, shape_height, radius,
                                              look.rounded_top_only);
            const double shape = coverage(d);
            // The border is the outer `border` pixels of the shape; inside it the fill.
            const double inside = border > 0 ? coverage(d + border) : shape;
            const double fill_part = look.filled ? inside : 0.0;
            const double border_part = shape - inside;
            const double behind_part = 1.0 - fill_part - border_part;
            std::uint32_t& pixel = pixels[static_cast<std::size_t>(y) * width + x];
            auto channel = [&](std::uint8_t f, std::uint8_t b, double back) {
                return f * fill_part + b * border_part + back * behind_part;
            };
            pixel = pixel_of(channel(fill.r, look.border.r, red(pixel)),
                             channel(fill.g, look.border.g, green(pixel)),
                             channel(fill.b, look.border.b, blue(pixel)));
        }
    }
    return true;
}

}  // namespace skin
