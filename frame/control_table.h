#pragma once
// The main window's controls as data: kind, parent and page, position, size, start settings,
// fonts, colours and pictures, declared once here and built by the Qt layer. Rows are in
// stacking order: a row lies above the later rows that share its parent.

#include <cstdint>
#include <optional>
#include <span>

#include "frame/controls.h"
#include "text/text.h"

enum class ControlKind {
    tab_control,
    group_box,
    label,
    edit_box,
    button,
    check_box,
    picture_box,
    canvas,
    transparent_label,
};

struct Rgb {
    std::uint8_t red, green, blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// As 0xRRGGBB, the background the decoders lay a transparent picture over.
inline std::uint32_t packed_rgb(Rgb colour) {
    return std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
}

// Every stored font is bold; the height is the character height in pixels.
struct FontSpec {
    const char* family;  // GB18030
    int pixel_height;
};

enum class HorizontalAlign { left, centre, right };
enum class VerticalAlign { top, centre, bottom };
enum class TextEffect { none = 0, white_under = 1, white_over = 2, shadow = 3 };

struct Geometry {
    int x, y, width, height;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};

using BuiltinPicture = std::span<const std::uint8_t> (*)();

struct ControlSpec {
    Control name;
    ControlKind kind;
    Control parent;
    int page;  // 1 or 2 for the tab control's pages and what lies inside them
    Geometry geometry;
    bool shown_at_start;
    const char* text;  // GB18030; caption, content or label text
    std::optional<FontSpec> font;
    std::optional<Rgb> text_colour;
    std::optional<Rgb> background;  // unset: the system's button-face colour
    HorizontalAlign align = HorizontalAlign::left;
    bool multi_line = false;
    TextEffect effect = TextEffect::none;
    VerticalAlign vertical_align = VerticalAlign::centre;
    BuiltinPicture picture = nullptr;
};

std::span<const ControlSpec> control_table();
const ControlSpec& control_spec(Control control);

// The control's rectangle in the main window's client area: pages lie over the whole tab control,
// so page controls are offset by the tab control's own position. The window places its widgets
// by parent instead; this is the table's own statement of where a control ends up, which the
// tests check the built window against and use to find a control on the real screen.
Geometry window_rect_of(Control control);

// Tab stops are every edit box, button and the check box.
bool is_tab_stop(ControlKind kind);

// The order Tab moves through the controls of the first page: the captions from the top, then
// the picture-in-picture pair, then browsing and saving.
std::span<const Control> tab_order();

inline constexpr const char* kWindowCaption = "Orvanel表情制作软件D1.0——Tavrin软件出品";
inline constexpr int kClientWidth = 1094;
inline constexpr int kClientHeight = 476;
inline constexpr const char* kPage1Title = "—软件使用页面—";
inline constexpr const char* kPage2Title = "—软件说明页面—";
