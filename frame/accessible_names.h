#pragma once
// What a screen reader says a control is, for both programs' windows: names taken from the
// control table's own words (an editor is called what its label calls it), and for the controls
// that have no words of their own, what they show. The frame itself is described by its alt text
// (frame/alt_text.h), which follows its captions.

#include "frame/controls.h"
#include "text/text.h"

// The frame as a whole: the picture the user makes, shared, saved and pasted onto.
inline constexpr const char* kFrameAccessibleName = "新闻画面";

// The control's accessible name (GB18030): an editor's label without its colon, a button's or
// the check box's caption, a picture box's or a page's own name; empty for the labels, group
// boxes and the frame's drawn captions, which are read as part of what they label or draw.
Text accessible_name(Control control);

// More about the control than its name, where its name alone is ambiguous: the date editors
// say that they are the date's parts. Empty for every other control.
Text accessible_description(Control control);
