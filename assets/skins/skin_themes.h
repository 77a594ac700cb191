#pragma once
// The table the 58 built-in skins are made from: each row names a theme by its window colour,
// accent and text colour and a few shape choices; every other colour of the skin is derived from
// these, so a theme is one line and all skins share the same care for contrast.

#include <array>
#include <cstdint>

#include "assets/skins/built_in_skins.h"
#include "skin_engine/skin_format.h"

struct ThemeRow {
    const char* name;
    std::uint32_t window;  // 0xRRGGBB
    std::uint32_t accent;
    std::uint32_t text;
    std::uint16_t radius;
    skin::Gradient gradient;
    bool bold_tabs;
};

extern const std::array<ThemeRow, kLastBuiltInSkin> kThemeRows;

skin::Theme theme_from_row(const ThemeRow& row);
