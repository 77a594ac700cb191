#include "e2e/accessibility_bus.h"

#include <stdexcept>

#include "e2e/x_desktop.h"

namespace fs = std::filesystem;

AccessibilityBus::AccessibilityBus(const XSession& x, const fs::path& folder) : x_(x) {
    const fs::path socket = folder / "session-bus";
    address_ = "unix:path=" + socket.string();
    // The display and the bus itself for the accessibility bus's launcher and registry, which
    // the session bus starts with its own environment.
    std::vector<std::string> environment = x.environment();
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);
    daemon_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=" + address_},
        environment);
    if (!eventually([&] { return fs::exists(socket); })) {
        throw std::runtime_error("the session bus did not start");
    }
}

std::vector<std::string> AccessibilityBus::program_environment() const {
    return {"DBUS_SESSION_BUS_ADDRESS=" + address_, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
}

std::string AccessibilityBus::accessible_tree(const std::string& application) const {
    std::vector<std::string> environment = x_.environment();
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);
    // Debian's own interpreter, which has the screen reader's library, whatever python3 comes
    // first on the path.
    return run_command({"/usr/bin/python3", ORVANEL_ACCESSIBLE_TREE_SCRIPT, application},
                       environment);
}
