#pragma once
// The skin's rounded panels (buttons, tab headers, check indicators, frames) painted over pixels,
// here with smooth edges because GDI draws rounded shapes without any: each pixel takes the part
// of it the shape covers, over what was there.

#include <cstdint>
#include <span>

#include "skin_engine/skin_format.h"

namespace skin {

struct PanelLook {
    Rgba top;     // the fill at the top edge
    Rgba bottom;  // the fill at the bottom edge; the gradient says how the two meet
    Gradient gradient = Gradient::flat;
    Rgba border;
    int border_width = 1;  // 0 draws no border
    int radius = 0;        // fitted to the panel: never more than half its shorter side
    // Tab headers are rounded at the top only and open at the bottom, where they meet their page.
    bool rounded_top_only = false;
    // A frame leaves its inside as it was.
    bool filled = true;
};

// Paints the panel over `pixels`: width × height of them, rows top to bottom, each 0x00RRGGBB as a
// 32-bit GDI bitmap holds them, holding what lies behind the panel. False, and nothing painted,
// when the size is not positive, larger than a control can be, or not that of `pixels`.
bool paint_panel(std::span<std::uint32_t> pixels, int width, int height, const PanelLook& look);

// `a` moved `towards_b` (0 to 1) of the way to `b`.
Rgba mix(Rgba a, Rgba b, double towards_b);

}  // namespace skin
