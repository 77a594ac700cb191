#pragma once
// A private Wayland desktop for one end-to-end test: weston's headless backend drawn by its
// software renderer, with the screenshot protocol on, so a test can see what the screen shows.
// It has no seat: nothing can be typed or dragged on it.

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "support/temp_program_dir.h"

class WestonSession {
  public:
    WestonSession();
    // WAYLAND_DISPLAY and the settings a Qt program needs to run on this desktop, and no X.
    std::vector<std::string> environment() const;
    // The whole screen now; a null image when weston-screenshooter fails.
    QImage screenshot() const;

  private:
    TempProgramDir runtime_;  // XDG_RUNTIME_DIR: weston's socket lies here
    std::unique_ptr<ChildProcess> server_;
};
