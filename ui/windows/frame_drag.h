#pragma once
// The frame dragged out of the Windows window by OLE drag and drop, offered as Windows programs
// take a picture: its PNG bytes ("PNG"), a bitmap (CF_DIB) and a PNG file (CF_HDROP) for those
// that take files. The PNG and the file are made only when a receiver asks for them, so a drag
// starts at once.

#include <windows.h>

#include <objidl.h>
#include <wrl/client.h>

#include <functional>
#include <optional>
#include <string>

#include "pictures/pixels.h"
#include "text/text.h"

// Writes the frame's PNG to a file and returns its path; nothing when it could not.
using DragFileWriter = std::function<std::optional<Text>(ByteView png)>;

// The data of a drag of the opaque `frame`, whose PNG carries `description` (UTF-8, as
// pictures/picture_description.h writes it).
Microsoft::WRL::ComPtr<IDataObject> make_frame_drag_data(Pixels frame, std::string description,
                                                         DragFileWriter write_file);

// Drags `data` with the mouse until it is dropped (the left button let go) or cancelled
// (Escape), offering a copy; OLE must be on for the thread (OleInitialize).
void drag_out(IDataObject& data);
