#pragma once
// The skin's panels on a GDI device context: what the context already shows under the rectangle
// is read back, the panel painted over it (panel_pixels.h) and the result put back.

#include <windows.h>

#include "platform/dpi_scale.h"
#include "skin_engine/windows/panel_pixels.h"

namespace skin {

// The look's border and radius are the skin's, in 96-DPI pixels, drawn at the control's density
// `scale`. False, and nothing drawn, when GDI could not read or write the rectangle.
bool draw_panel(HDC dc, const RECT& rect, const PanelLook& look, DpiScale scale);

COLORREF colour_ref(Rgba colour);
Rgba rgba_of(COLORREF colour);

}  // namespace skin
