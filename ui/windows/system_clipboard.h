#pragma once
// The frame on Windows' clipboard and a picture taken from it, as other Windows programs put
// them there: the registered format "PNG" (browsers, chat programs, office programs) beside a
// device-independent bitmap (CF_DIB, which every program reads), and copied files (CF_HDROP).

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "frame/window_events.h"
#include "pictures/pixel_view.h"
#include "ui/windows/frame_keys.h"

// The clipboard format named "PNG": a PNG file's bytes.
UINT png_clipboard_format();

// Replaces what the clipboard holds with the opaque picture as "PNG" (carrying `description`,
// UTF-8, as pictures/picture_description.h writes it) and CF_DIB, rendered now, so the copy stays
// after the program has ended, as on Windows it should. False when the clipboard could not be had
// or the picture not encoded.
bool copy_picture_to_clipboard(HWND owner, const PixelView& picture, std::string_view description);

// Whether the clipboard holds text, and a picture (its bytes in a format we read, or a DIB).
ClipboardHolds clipboard_holds();

// What a paste takes, as the Linux program takes it: the copied files when there are any (they
// are the originals), else a picture's bytes as the source encoded them ("PNG" first), else a DIB
// as PNG, laid over `background` (0xRRGGBB) where it is transparent. Empty when the clipboard
// holds none of these, could not be opened, or its DIB does not describe a picture it holds.
ClipboardPicture clipboard_picture(HWND owner, std::uint32_t background);
