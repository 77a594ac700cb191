#pragma once
// The one-line caption editors of the Windows program. A single-line EDIT draws its line from the
// top of its box, so a font whose line is taller than the box (the heavy face Wine puts in for
// 黑体 has a line of 30 pixels at a character height of 21, in boxes of 24 and 25) is cut off at
// the bottom. The editors are therefore multiline EDITs without wrapping, whose one line is placed
// within the box, and which keep every way text comes in (typing, Return, pasting, the program's
// own writes) to one line, answering the dialog manager as a single-line EDIT does, so Tab and
// Return leave the editor and its text reads back as the user typed it.

#include <windows.h>

// The styles a caption editor's EDIT is made with, beside its alignment and border.
DWORD caption_editor_style();

// Makes `edit`, made with caption_editor_style() and its font set, a caption editor for the rest
// of its life; false when Windows cannot subclass it.
bool make_caption_editor(HWND edit);

// A multi-line editor keeps Return for its line breaks but lets Tab move on to the next control,
// as the Linux program's does, rather than keep the keyboard: the EDIT hands Tab to its parent
// only when that is a dialog. False when Windows cannot subclass it.
bool let_tab_leave(HWND multi_line_edit);
