#pragma once
// The main window as the program's handlers see it: its controls, plus the few things the
// start-up sequence and "保存" need from the window itself.

#include <cstdint>
#include <vector>

#include "platform/controls.h"

// The frame's pixels, rows top to bottom, each pixel 0xAARRGGBB.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

class Window : public Controls {
  public:
    // Shows the window centred on the screen and paints it before returning.
    virtual void show_and_paint() = 0;
    // From now on files dropped anywhere over the window raise the files-dropped event.
    virtual void register_drop_target() = 0;
    // Exactly the pixels the window shows in the frame, whether or not it is covered.
    virtual FramePixels frame_pixels() = 0;
};
