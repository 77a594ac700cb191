#pragma once
// The density a window is shown at, and the system's sizes at that density, from the functions
// Windows 10 (version 1607 on) has for each window's own density; they are looked up in user32
// at run time, since older Windows lacks them; there every window has the system's density.

#include <windows.h>

#include "platform/dpi_scale.h"

// The window's density (GetDpiForWindow), the system's where Windows lacks the function; 96 for a
// window Windows does not know and for a program that has not declared itself aware of densities.
DpiScale dpi_scale_of(HWND window);

// GetSystemMetrics at that density: the function for a density where Windows has it, else
// GetSystemMetrics, whose sizes are those of the only density an older Windows gives a program.
int system_metric_at(int index, DpiScale scale);

// The outer rectangle of a window with that client rectangle, style and extended style (no
// menu), its frame as wide as at that density.
RECT outer_rect_for(RECT client, DWORD style, DWORD extended_style, DpiScale scale);

// The fonts and sizes of windows' frames, menus and message boxes at that density; false when
// Windows cannot give them.
bool non_client_metrics_at(NONCLIENTMETRICSW& metrics, DpiScale scale);
