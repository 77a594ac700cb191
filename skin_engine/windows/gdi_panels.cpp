#include "skin_engine/windows/gdi_panels.h"

#include <memory>

#include "platform/windows/gdi_surface.h"

namespace skin {

bool draw_panel(HDC dc, const RECT& rect, const PanelLook& look, DpiScale scale) {
    PanelLook scaled = look;
    scaled.border_width = scale.pixels(look.border_width);
    scaled.radius = scale.pixels(look.radius);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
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
