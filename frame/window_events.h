#pragma once
// What the main window reports to the program: the bound events of its controls.

#include "frame/controls.h"
#include "text/text.h"

class WindowEvents {
  public:
    virtual ~WindowEvents() = default;
    virtual void clicked(Control control) = 0;
    virtual void content_changed(Control control) = 0;
    virtual void left_button_pressed(Control control) = 0;
    // Local files dropped anywhere on the window, in the order the drag source gave them.
    virtual void files_dropped(const TextList& paths) = 0;
};
