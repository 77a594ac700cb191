#pragma once
// The standard controls of the Windows program made from their rows of the control table:
// tab control, group boxes, labels, edit boxes, push buttons, the check box and the picture
// boxes outside the frame, each a child of the main window at the place window_rect_of gives
// (pages and group boxes are not windows of their own, so every notification reaches the main
// window), in the table's stacking order, with its row's font (the system's message font where
// the row names none) and start text; the one-line edit boxes are caption editors
// (ui/windows/caption_editor.h). Places and fonts are the table's 96-DPI ones at the window's
// density (platform/dpi_scale.h).

#include <windows.h>

#include <optional>
#include <unordered_map>
#include <vector>

#include "frame/control_table.h"
#include "platform/dpi_scale.h"

// The fonts of the controls at one density, one per face and height and the system's message
// font, released with the controls' owner (after the controls have taken the fonts of a new
// density, when the window moves to another).
class ControlFonts {
  public:
    explicit ControlFonts(DpiScale scale = DpiScale()) : scale_(scale) {}
    ~ControlFonts();
    ControlFonts(const ControlFonts&) = delete;
    ControlFonts& operator=(const ControlFonts&) = delete;

    DpiScale scale() const { return scale_; }

    // Bold, as every font of the table is, its height the row's at the fonts' density; null when
    // Windows cannot make it.
    HFONT font_for(const FontSpec& wanted);
    // The system's font for messages and dialogs, for controls whose row names no font; made at
    // the first call, null when Windows cannot make it.
    HFONT message_font();

  private:
    struct Made {
        const char* family;
        int pixel_height;
        HFONT font;
    };
    DpiScale scale_;
    std::vector<Made> made_;
    HFONT message_font_ = nullptr;
};

// The identifier a control's child window carries, and back; nothing for other identifiers.
int control_identifier(Control control);
std::optional<Control> control_of_identifier(int identifier);

// Where a control lies in the main window's client area at that density: the table's place
// (window_rect_of) scaled by its edges, so that controls which meet at 96 DPI still meet.
Geometry scaled_rect_of(Control control, DpiScale scale);

// Creates every row except the frame's own controls (the frame is drawn by one window of its
// own) under `main_window` at its place and with its font at the density of `fonts`, hidden where
// the row says so; the handles by control. A control Windows cannot make is missing from the map.
std::unordered_map<Control, HWND> create_control_windows(HWND main_window, ControlFonts& fonts);

// Moves every control to its place at the density of `fonts` and gives it its font there, as
// when the window has moved to a screen of another density.
void lay_out_control_windows(const std::unordered_map<Control, HWND>& handles, ControlFonts& fonts);
