#pragma once
// What the main window reports to the program: the bound events of its controls.

#include "frame/controls.h"
#include "text/text.h"

// What the clipboard held when the user pasted, as plain values: the local files a file manager
// copied, or else a picture's encoded bytes exactly as the clipboard gave them; both empty when
// it held nothing that can be pasted.
struct ClipboardPicture {
    TextList files;
    ByteBlock picture;
};

class WindowEvents {
  public:
    virtual ~WindowEvents() = default;
    virtual void clicked(Control control) = 0;
    virtual void content_changed(Control control) = 0;
    virtual void left_button_pressed(Control control) = 0;
    // Local files dropped anywhere on the window, in the order the drag source gave them.
    virtual void files_dropped(const TextList& paths) = 0;
    // The user asked to paste a picture (Ctrl+V outside the editors, or the frame's menu).
    virtual void picture_pasted(const ClipboardPicture& clipboard) = 0;
    // The user asked to save the frame as a picture file of their choice ("另存为…").
    virtual void save_as_requested() = 0;
    // The user asked for the frame as a news clip ("导出动态新闻…").
    virtual void export_clip_requested() = 0;
};
