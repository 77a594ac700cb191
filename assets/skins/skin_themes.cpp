/*
 * Turns each ThemeRow into a complete skin::Theme. The row's three hex colours are read into
 * double channels, and the window's luminance decides whether the theme counts as dark. Every
 * other colour is then mixed from the window towards white, black or the accent, and the row's
 * radius is clamped for each kind of control. Channels stay unrounded doubles through all the
 * mixing and are rounded and clamped only once, in rgba.
 */
#include "assets/skins/skin_themes.h"

#include <algorithm>
#include <cmath>

namespace {

// Channels are on the 0 to 255 scale but are not clamped or rounded, so chained mixes keep full
// precision.
struct Colour {
    double r, g, b;
};

// Shifts bind tighter than &, so each channel is (rgb >> n) & 0xFF, and any byte above the low 24
// bits is ignored. For example, 0x2B64A8 gives r 43, g 100, b 168.
Colour from_hex(std::uint32_t rgb) {
    return {double(rgb >> 16 & 0xFF), double(rgb >> 8 & 0xFF), double(rgb & 0xFF)};
}

// Moves each channel the fraction towards_b of the way from a to b: 0 gives a and 1 gives b.
// Taking a channel of 230 three quarters of the way to white gives 230 + 25 × 0.75 = 248.75.
Colour mix(Colour a, Colour b, double towards_b) {
    return {a.r + (b.r - a.r) * towards_b, a.g + (b.g - a.g) * towards_b,
            a.b + (b.b - a.b) * towards_b};
}

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};

// Applies the Rec. 709 luma weights directly to the stored channels, without linearising them, and
// scales the result to 0 to 1. Window 0xE6EBF1 (230, 235, 241) gives about 0.92, which is light.
// Window 0x352E38 (53, 46, 56) gives about 0.19, which is dark.
double luminance(Colour c) {
    return (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 255.0;
}

skin::Rgba rgba(Colour c) {
    auto channel = [](double v) {
        // lround returns long, so the bounds are long as well. Rounding is half away from zero, so
        // 218.5 becomes 219, and values beyond the range are pinned to 0 or 255.
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    // Every derived colour is fully opaque.
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

}  // namespace

// Row 20 is the skin the program attaches: a calm newsroom blue-grey with clear edges.
const std::array<ThemeRow, kLastBuiltInSkin> kThemeRows = {{
    {"Porcelain Rose", 0xEAE1E1, 0x962C2C, 0x291919, 0, skin::Gradient::vertical, true},
    {"Saffron", 0xF1F0E9, 0xAF9128, 0x292619, 2, skin::Gradient::glossy, false},
    {"Olive", 0xE4EDDE, 0x6AC922, 0x202919, 3, skin::Gradient::flat, false},
    {"Meadow", 0xEAF0EC, 0x14AD4A, 0x19291F, 4, skin::Gradient::vertical, false},
    {"Steel", 0xDFEAEC, 0x3096A6, 0x192729, 5, skin::Gradient::glossy, true},
    {"Indigo", 0xE8E9F3, 0x2B38BF, 0x191A29, 6, skin::Gradient::flat, false},
    {"Graphite", 0x352E38, 0x7AD454, 0xE8ECF0, 8, skin::Gradient::vertical, false},
    {"Mulberry", 0xF1E9ED, 0xC0166E, 0x291921, 0, skin::Gradient::glossy, false},
    {"Copper", 0xEDE2DE, 0xB65735, 0x291D19, 2, skin::Gradient::flat, true},
    {"Honey", 0xF0F0EA, 0x989E24, 0x292919, 3, skin::Gradient::vertical, false},
    {"Jade", 0xE1ECDF, 0x38B71F, 0x1C2919, 4, skin::Gradient::glossy, false},
    {"Mint", 0xE8F3EE, 0x19D28B, 0x192923, 5, skin::Gradient::flat, false},
    {"Harbour", 0xE1E6EA, 0x2C6C96, 0x192329, 6, skin::Gradient::vertical, true},
    {"Plum", 0xEAE9F1, 0x4028AF, 0x1C1929, 8, skin::Gradient::glossy, false},
    {"Peony", 0xEDDEED, 0xC322C9, 0x291929, 0, skin::Gradient::flat, false},
    {"Carmine", 0xF0EAEC, 0xAD143B, 0x29191D, 2, skin::Gradient::vertical, false},
    {"Apricot", 0xECE6DF, 0xA66F30, 0x292219, 3, skin::Gradient::glossy, true},
    {"Sage", 0xEFF3E8, 0x90BF2B, 0x242919, 4, skin::Gradient::flat, false},
    {"Moss", 0xE1EAE2, 0x1CA62A, 0x19291B, 5, skin::Gradient::vertical, false},
    {"Newsroom", 0xE6EBF1, 0x2B64A8, 0x1B2533, 4, skin::Gradient::vertical, false},
    {"Lavender", 0xDEE3ED, 0x3560B6, 0x191E29, 8, skin::Gradient::flat, true},
    {"Orchid", 0xEDEAF0, 0x5B249E, 0x201929, 0, skin::Gradient::vertical, false},
    {"Raspberry", 0xECDFE9, 0xB71F94, 0x291926, 2, skin::Gradient::glossy, false},
    {"Coral", 0xF3E8E8, 0xD21C19, 0x291919, 3, skin::Gradient::flat, false},
    {"Linen", 0xEAE8E1, 0x96812C, 0x292619, 4, skin::Gradient::vertical, true},
    {"Celadon", 0xECF1E9, 0x60AF28, 0x202919, 5, skin::Gradient::glossy, false},
    {"Midnight", 0x2E3832, 0xD454A5, 0xE8ECF0, 6, skin::Gradient::flat, false},
    {"Sky", 0xEAEFF0, 0x1496AD, 0x192729, 8, skin::Gradient::vertical, false},
    {"Iris", 0xDFE0EC, 0x3038A6, 0x191A29, 0, skin::Gradient::glossy, true},
    {"Heather", 0xEFE8F3, 0x952BBF, 0x251929, 2, skin::Gradient::flat, false},
    {"Blush", 0xEAE1E6, 0xA61C61, 0x291921, 3, skin::Gradient::vertical, false},
    {"Sandstone", 0xF1EBE9, 0xC04616, 0x291E19, 4, skin::Gradient::glossy, false},
    {"Amber", 0xECEDDE, 0xADB635, 0x282919, 5, skin::Gradient::flat, true},
    {"Fern", 0xEBF0EA, 0x369E24, 0x1B2919, 6, skin::Gradient::vertical, false},
    {"Aqua", 0xDFECE7, 0x1FB77F, 0x192923, 8, skin::Gradient::glossy, false},
    {"Glacier", 0xE8EEF3, 0x1985D2, 0x192329, 0, skin::Gradient::flat, false},
    {"Charcoal", 0x302E38, 0xBAD454, 0xE8ECF0, 2, skin::Gradient::vertical, true},
    {"Fuchsia", 0xF1E9F1, 0xAC28AF, 0x291929, 3, skin::Gradient::glossy, false},
    {"Crimson", 0xEDDEE1, 0xC92249, 0x29191D, 4, skin::Gradient::flat, false},
    {"Caramel", 0xF0EDEA, 0xAD6914, 0x292219, 5, skin::Gradient::vertical, false},
    {"Citron", 0xE8ECDF, 0x7FA630, 0x242919, 6, skin::Gradient::glossy, true},
    {"Spruce", 0xE8F3E9, 0x2BBF3D, 0x19291B, 8, skin::Gradient::flat, false},
    {"Lagoon", 0xE1EAE9, 0x1CA698, 0x192928, 0, skin::Gradient::vertical, false},
    {"Periwinkle", 0xE9ECF1, 0x164CC0, 0x191E29, 2, skin::Gradient::glossy, false},
    {"Violet", 0xE5DEED, 0x7135B6, 0x211929, 3, skin::Gradient::flat, true},
    {"Magenta", 0xF0EAEF, 0x9E247F, 0x291925, 4, skin::Gradient::vertical, false},
    {"Terracotta", 0xECE0DF, 0xB7241F, 0x291919, 5, skin::Gradient::glossy, false},
    {"Teal", 0xF3F1E8, 0xD2B019, 0x292619, 6, skin::Gradient::flat, false},
    {"Seafoam", 0xE5EAE1, 0x56962C, 0x1F2919, 8, skin::Gradient::vertical, true},
    {"Cobalt", 0xE9F1EC, 0x28AF5B, 0x19291F, 0, skin::Gradient::glossy, false},
    {"Amethyst", 0xDEEBED, 0x22ADC9, 0x192729, 2, skin::Gradient::flat, false},
    {"Sapphire", 0xEAEAF0, 0x141CAD, 0x191A29, 3, skin::Gradient::vertical, false},
    {"Lilac", 0xE8DFEC, 0x8730A6, 0x251929, 4, skin::Gradient::glossy, true},
    {"Rose", 0xF3E8ED, 0xBF2B73, 0x291921, 5, skin::Gradient::flat, false},
    {"Rust", 0xEAE4E1, 0xA6451C, 0x291E19, 6, skin::Gradient::vertical, false},
    {"Chartreuse", 0xF1F1E9, 0xB2C016, 0x282919, 8, skin::Gradient::glossy, false},
    {"Obsidian", 0x2F382E, 0xC354D4, 0xE8ECF0, 0, skin::Gradient::flat, true},
    {"Emerald", 0xEAF0EE, 0x249E73, 0x192924, 2, skin::Gradient::vertical, false},
}};

skin::Theme theme_from_row(const ThemeRow& row) {
    using skin::Colour;
    const auto window = from_hex(row.window);
    const auto accent = from_hex(row.accent);
    const auto text = from_hex(row.text);
    // The 0.5 threshold picks the dark branch for the three rows with deep window colours and the
    // light branch for the rest.
    const bool dark = luminance(window) < 0.5;
    // Raised surfaces step from the window colour towards white (less so on a dark theme, where a
    // small step already shows), sunken ones towards black; edges take a hint of the accent.
    const auto raise = [&](double amount) {
        // On a dark theme, raise(0.75) moves only 0.25 of the way to white.
        return mix(window, kWhite, dark ? amount / 3 : amount);
    };
    const auto sink = [&](double amount) { return mix(window, kBlack, amount); };
    const auto edge = [&](double amount) {
        // The surface is first darkened (light theme) or lightened (dark theme) by amount, then
        // moved 12% towards the accent. Buttons (0.38) therefore get the strongest edge and groups
        // (0.2) the faintest.
        return mix(mix(window, dark ? kWhite : kBlack, amount), accent, 0.12);
    };

    skin::Theme theme;
    theme.name = row.name;
    const auto button_top = raise(0.75);
    // For the Newsroom row, the light branch gives a red channel of 249 at the top and 219 at the
    // bottom: 230 + 25 × 0.75 = 248.75, and 230 × 0.95 = 218.5, which rounds to 219.
    const auto button_bottom = dark ? raise(0.25) : sink(0.05);
    theme.colour(Colour::window) = rgba(window);
    theme.colour(Colour::window_text) = rgba(text);
    // The input field ground on a light theme is 85% of the way to white, which is brighter than
    // the window. On a dark theme it sinks 30% towards black.
    theme.colour(Colour::base) = rgba(dark ? sink(0.3) : mix(window, kWhite, 0.85));
    theme.colour(Colour::text) = rgba(text);
    theme.colour(Colour::button_top) = rgba(button_top);
    theme.colour(Colour::button_bottom) = rgba(button_bottom);
    theme.colour(Colour::button_text) = rgba(text);
    theme.colour(Colour::button_border) = rgba(edge(0.38));
    // Hover, then pressed, take a growing share of the accent: 6% at the hover top, 16% at the
    // hover bottom and 28% when pressed. This keeps each state visibly distinct from the resting
    // button.
    theme.colour(Colour::hover_top) = rgba(mix(button_top, accent, 0.06));
    theme.colour(Colour::hover_bottom) = rgba(mix(button_bottom, accent, 0.16));
    theme.colour(Colour::pressed) = rgba(mix(button_bottom, accent, 0.28));
    theme.colour(Colour::accent) = rgba(accent);
    // Text on the accent is black only when the accent is bright (luminance over 0.6). Newsroom's
    // accent 0x2B64A8 scores about 0.36, so it gets white.
    theme.colour(Colour::highlighted_text) = rgba(luminance(accent) > 0.6 ? kBlack : kWhite);
    theme.colour(Colour::edit_border) = rgba(edge(0.32));
    theme.colour(Colour::group_border) = rgba(edge(0.2));
    // Unselected tabs sit below the window tone on light themes and above it on dark ones, while
    // the selected tab matches the window exactly.
    theme.colour(Colour::tab_top) = rgba(dark ? raise(0.1) : sink(0.03));
    theme.colour(Colour::tab_bottom) = rgba(dark ? raise(0.02) : sink(0.1));
    theme.colour(Colour::tab_selected) = rgba(window);
    // Tab and disabled text are pulled 25% and 55% towards the window, so disabled text has the
    // weakest contrast.
    theme.colour(Colour::tab_text) = rgba(mix(text, window, 0.25));
    theme.colour(Colour::disabled_text) = rgba(mix(text, window, 0.55));

    // The button radius is capped by kMaxRadius, an edit's by 4 and a tab's by 6, and a group's is
    // one more than the button's within the same cap. With a row radius of 6 and a cap above 7,
    // the values are button 6, edit 4, group 7 and tab 6.
    const std::uint16_t radius = std::min(row.radius, skin::kMaxRadius);
    theme.size(skin::Size::button_radius) = radius;
    theme.size(skin::Size::edit_radius) = std::min<std::uint16_t>(radius, 4);
    theme.size(skin::Size::group_radius) = std::min<std::uint16_t>(radius + 1, skin::kMaxRadius);
    theme.size(skin::Size::tab_radius) = std::min<std::uint16_t>(radius, 6);
    theme.size(skin::Size::border_width) = 1;
    theme.gradient = row.gradient;
    theme.bold_tabs = row.bold_tabs;
    return theme;
}
