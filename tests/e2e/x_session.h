#pragma once
// A private X display for one end-to-end test: an Xvfb server on a display number of its own
// choosing, stopped again when the test ends.

#include <memory>
#include <string>

#include "e2e/child_process.h"

class XSession {
  public:
    XSession();
    const std::string& display() const { return display_; }
    // DISPLAY and the settings a Qt program needs to run on this display, with no session bus.
    std::vector<std::string> environment() const;

  private:
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
};
