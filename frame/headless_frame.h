#pragma once
// The frame's own controls (is_frame_control) as each system's frame keeps them: their captions,
// whether they show, and the pictures of the frame's boxes, decoded for the box as that system's
// window decodes them. The controls without a window write the frame through this, so a frame
// made without a window is kept, decoded and composed on each system as its window's is.

#include "frame/controls.h"

class HeadlessFrame {
  public:
    virtual ~HeadlessFrame() = default;

    virtual Text caption(Control control) const = 0;
    virtual void set_caption(Control control, const Text& text) = 0;
    virtual bool shown(Control control) const = 0;
    virtual void set_shown(Control control, bool shown) = 0;

    // A picture box of the frame takes the picture, or none for bytes it cannot show; any other
    // control is left alone.
    virtual void set_picture(Control control, ByteView bytes) = 0;
    virtual void set_picture_from_opened_file(Control control, const ReadableFile& file) = 0;
    virtual bool has_picture(Control control) const = 0;
};
