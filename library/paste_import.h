#pragma once
// A picture pasted from the clipboard is handled exactly as a drop of it: copied files as a drop
// of those files, picture data as a drop of a file holding those bytes. The user is told when
// there is nothing to paste, and then nothing changes.

#include "frame/controls.h"
#include "frame/window_events.h"
#include "platform/desktop.h"
#include "text/text.h"

inline constexpr const char* kPastedPictureFileName = "剪贴板图片";
inline constexpr const char* kNothingToPasteMessage = "剪贴板里没有图片";
inline constexpr const char* kPasteFailedCaption = "粘贴失败";

// Where pasted picture data is kept: one file in the program directory, replaced by the next
// paste. It has to outlive the paste, because `dropped_picture_path` names it and leaving
// picture-in-picture mode reads it again; the default picture folder cannot hold it, since in
// picture-in-picture mode (or before the folder exists) a drop files nothing there.
Text pasted_picture_path(const Text& program_directory);

// The paste handler. `dropped_picture_path` ends as the last file the paste imported.
void paste_picture(Controls& controls, Desktop& desktop, const Text& program_directory,
                   const ClipboardPicture& clipboard, Text& dropped_picture_path);
