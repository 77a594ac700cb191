#pragma once
// The standard controls of the Windows program made from their rows of the control table:
// tab control, group boxes, labels, edit boxes, push buttons, the check box and the picture
// boxes outside the frame, each a child of the main window at the place window_rect_of gives
// (pages and group boxes are not windows of their own, so every notification reaches the main
// window), in the table's stacking order, with its row's font (the system's message font where
// the row names none) and start text; the one-line edit boxes are caption editors
// (ui/windows/caption_editor.h).

#include <windows.h>

#include <optional>
#include <unordered_map>
#include <vector>

#include "frame/control_table.h"

// The fonts of the controls, one per face and height and the system's message font, released
// with the controls' owner.
class ControlFonts {
  public:
    ControlFonts() = default;
    ~ControlFonts();
    ControlFonts(const ControlFonts&) = delete;
    ControlFonts& operator=(const ControlFonts&) = delete;

    // Bold, as every font of the table is; null when Windows cannot make it.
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
    std::vector<Made> made_;
    HFONT message_font_ = nullptr;
};

// The identifier a control's child window carries, and back; nothing for other identifiers.
int control_identifier(Control control);
std::optional<Control> control_of_identifier(int identifier);

// Creates every row except the frame's own controls (the frame is drawn by one window of its
// own) under `main_window`, hidden where the row says so; the handles by control. A control
// Windows cannot make is missing from the map.
std::unordered_map<Control, HWND> create_control_windows(HWND main_window, ControlFonts& fonts);
