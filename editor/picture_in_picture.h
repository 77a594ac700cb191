#pragma once
// Picture-in-picture mode: the base picture gives way to a studio background with a small inset
// and its title over it. The check box's caption names the mode a click switches to, and the
// switch follows the caption, not the checked state.

#include "frame/controls.h"
#include "text/text.h"

inline constexpr const char* kCaptionInNormalMode = "图中图模式";
inline constexpr const char* kCaptionInPictureInPictureMode = "回大图模式";

// The clicked handler of the check box. Switching off shows the last dropped file again, read
// from disk, or the sixth default picture when nothing was dropped. The overlay, the inset and
// its title are left as they are: hidden, not cleared.
void switch_picture_in_picture(Controls& controls, const Text& dropped_picture_path);
