#pragma once
// What a clip format's encoder does and nothing more: it is given the clip's frames in order, one
// reading after another, and codes them into a file that the caller names, keeps or removes.

#include <string>

#include "pictures/pixel_view.h"
#include "text/text.h"

class ClipEncoder {
  public:
    virtual ~ClipEncoder() = default;

    // How many times the frames are read from the first to the last: a format whose palette is
    // made from the whole clip reads them once for the palette and once to code them.
    virtual int passes() const { return 1; }
    // Empty when it is ready to write to `path` (UTF-8); what went wrong otherwise.
    virtual Text open(const std::string& path) = 0;
    // Frame `index` of reading `pass` (both from 0): kFrameWidth x kFrameHeight, opaque. Read
    // during the call only.
    virtual Text add(int pass, int index, const PixelView& frame) = 0;
    // After the last frame of reading `pass`; after the last reading the file is complete and
    // closed.
    virtual Text end_pass(int pass) = 0;
};
