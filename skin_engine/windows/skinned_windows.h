#pragma once
// The skin on Windows' standard controls. Every captioned window of the calling thread, and each
// one it activates later (message boxes), is subclassed with its controls: the window answers
// WM_CTLCOLORDLG in the skin's colours, so an owner that asks what its face colour is (as the
// main window does on WM_THEMECHANGED) paints in them, and controls that take the system's face
// colour take the skin's; push buttons are drawn by the skin (owner-drawn), check boxes, group
// boxes and tab controls paint themselves in it, edit boxes get its border. Fonts are never
// touched. A later attach replaces the skin in force.

#include "skin_engine/skin_format.h"

namespace skin {

void attach_to_thread_windows(Theme theme);

}  // namespace skin
