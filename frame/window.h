#pragma once
// The main window as the start-up sequence sees it: its controls, plus showing itself and
// taking drops.

#include "frame/controls.h"

class Window : public Controls {
  public:
    // Shows the window centred on the screen and paints it before returning.
    virtual void show_and_paint() = 0;
    // From now on files dropped anywhere over the window raise the files-dropped event.
    virtual void register_drop_target() = 0;
};
