#pragma once
// A private D-Bus session for one end-to-end test, through which the program's accessibility
// bridge and a screen reader's library meet: the session bus starts the accessibility bus and
// its registry on demand, as a desktop does. The program is told to publish its tree although
// no screen reader asked the desktop's settings for it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/x_session.h"

class AccessibilityBus {
  public:
    // The bus lives in `folder` and ends with this object.
    AccessibilityBus(const XSession& x, const std::filesystem::path& folder);

    // What the program needs in its environment to publish its accessible tree on this bus.
    std::vector<std::string> program_environment() const;

    // Every accessible object of the application called `application`, as a screen reader sees
    // it, one JSON object per line: role, name, description, text (for text objects) and states.
    std::string accessible_tree(const std::string& application) const;

  private:
    const XSession& x_;
    std::string address_;
    std::unique_ptr<ChildProcess> daemon_;
};
