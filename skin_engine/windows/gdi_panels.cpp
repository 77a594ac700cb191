#include "skin_engine/windows/gdi_panels.h"

#include <algorithm>
#include <memory>

#include "platform/windows/gdi_surface.h"

namespace skin {
namespace {

// A panel with square corners and one fill colour covers whole pixels only, so GDI fills it as
// it is, without reading back what lies behind it: under Wine that read-back was most of the cost
// of painting the tab page at start.
bool is_square_and_flat(const PanelLook& look) {
    const bool one_fill = look.gradient == Gradient::flat || look.top == look.bottom;
    return look.radius <= 0 && !look.rounded_top_only && (one_fill || !look.filled);
}

bool fill(HDC dc, const RECT& rect, Rgba colour) {
    if (rect.left >= rect.right || rect.top >= rect.bottom) {
        return true;
    }
    const COLORREF previous = SetDCBrushColor(dc, colour_ref(colour));
    const bool filled = previous != CLR_INVALID &&
                        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH))) != 0;
    SetDCBrushColor(dc, previous);
    return filled;
}

bool fill_square_panel(HDC dc, const RECT& rect, const PanelLook& look) {
    const int border = std::max(0, look.border_width);
    const RECT inside{rect.left + border, rect.top + border, rect.right - border,
                      rect.bottom - border};
    if (border == 0) {
        return !look.filled || fill(dc, rect, look.top);
    }
    if (inside.left >= inside.right || inside.top >= inside.bottom) {
        return fill(dc, rect, look.border);
    }
    // The border as four strips, so that a frame leaves its inside as it was.
    return fill(dc, RECT{rect.left, rect.top, rect.right, inside.top}, look.border) &&
           fill(dc, RECT{rect.left, inside.bottom, rect.right, rect.bottom}, look.border) &&
           fill(dc, RECT{rect.left, inside.top, inside.left, inside.bottom}, look.border) &&
           fill(dc, RECT{inside.right, inside.top, rect.right, inside.bottom}, look.border) &&
           (!look.filled || fill(dc, inside, look.top));
}

}  // namespace

bool draw_panel(HDC dc, const RECT& rect, const PanelLook& look, DpiScale scale) {
    PanelLook scaled = look;
    scaled.border_width = scale.pixels(look.border_width);
    scaled.radius = scale.pixels(look.radius);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) {
        return false;
    }
    if (is_square_and_flat(scaled)) {
        return fill_square_panel(dc, rect, scaled);
    }
    const std::unique_ptr<GdiSurface> surface = GdiSurface::make(width, height);
    if (surface == nullptr ||
        !BitBlt(surface->dc(), 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY)) {
        return false;
    }
    GdiFlush();  // the section's pixels are read directly below
    return paint_panel(surface->pixels(), width, height, scaled) &&
           BitBlt(dc, rect.left, rect.top, width, height, surface->dc(), 0, 0, SRCCOPY) != 0;
}

COLORREF colour_ref(Rgba colour) {
    return RGB(colour.r, colour.g, colour.b);
}

Rgba rgba_of(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour), 255};
}

}  // namespace skin
