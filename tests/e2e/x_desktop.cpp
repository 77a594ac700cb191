/*
 * Drives the X display by running xdotool once per request, in the environment the XSession gave
 * at construction. Failed runs show up as std::runtime_error, which the lookups catch to mean
 * "nothing found". find_window retries a search through eventually, visible and
 * visible_window_names look only once, and key_into uses geometry to put the pointer over a window
 * before a key is sent.
 */
#include "e2e/x_desktop.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

#include "e2e/child_process.h"

// Taken by value so "xdotool" can be put in front without changing the caller's vector.
std::string XDesktop::xdotool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "xdotool");
    return run_command(arguments, environment_);
}

std::string XDesktop::find_window(const std::string& utf8_name,
                                  std::chrono::seconds timeout) const {
    // Polled rather than `xdotool search --sync`: xdotool dies on BadWindow when any window
    // (a dialog closing, a menu) vanishes while it walks the tree, and one such death would
    // end the whole wait.
    std::string id;
    eventually(
        [&] {
            try {
                // Only the first whitespace-separated id is read, so when several windows match,
                // the first one listed wins.
                std::istringstream(xdotool({"search", "--onlyvisible", "--name", utf8_name})) >> id;
            } catch (const std::runtime_error&) {
                // nothing matches yet, or a window vanished under xdotool
            }
            // The wait ends as soon as an id is read; on timeout id is still empty, and that empty
            // string is the result.
            return !id.empty();
        },
        timeout);
    return id;
}

bool XDesktop::visible(const std::string& utf8_name) const {
    try {
        return !xdotool({"search", "--onlyvisible", "--name", utf8_name}).empty();
    } catch (const std::runtime_error&) {
        return false;  // xdotool fails when nothing matches
    }
}

std::vector<std::string> XDesktop::visible_window_names() const {
    std::vector<std::string> names;
    try {
        // An empty name pattern matches every name, so this lists every visible window.
        std::istringstream windows(xdotool({"search", "--onlyvisible", "--name", ""}));
        for (std::string window; windows >> window;) {
            // One more xdotool run per window; if a window vanishes here, the catch ends the
            // listing but keeps the names already gathered.
            std::string name = xdotool({"getwindowname", window});
            // Cuts the trailing newlines: "Title\n" keeps 5 characters, and a name of only
            // newlines becomes empty.
            name.erase(name.find_last_not_of('\n') + 1);
            names.push_back(std::move(name));
        }
    } catch (const std::runtime_error&) {
        // xdotool fails when nothing matches
    }
    return names;
}

ScreenRect XDesktop::geometry(const std::string& window) const {
    // --shell prints KEY=value lines; keys not looked for, such as WINDOW or SCREEN, are skipped,
    // and a missing key leaves its field 0.
    std::istringstream lines(xdotool({"getwindowgeometry", "--shell", window}));
    ScreenRect rect;
    for (std::string line; std::getline(lines, line);) {
        const auto value = [&](const char* key) {
            return std::stoi(line.substr(std::strlen(key)));
        };
        // rfind(key, 0) == 0 tests for a prefix, so "X=" never matches the "WINDOW=" line.
        if (line.rfind("X=", 0) == 0)
            rect.x = value("X=");
        if (line.rfind("Y=", 0) == 0)
            rect.y = value("Y=");
        if (line.rfind("WIDTH=", 0) == 0)
            rect.width = value("WIDTH=");
        if (line.rfind("HEIGHT=", 0) == 0)
            rect.height = value("HEIGHT=");
    }
    return rect;
}

void XDesktop::click_at(int x, int y, int button) const {
    // --sync waits until the pointer has arrived, so the click lands at (x, y).
    xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click",
             std::to_string(button)});
}

void XDesktop::key_into(const std::string& window, const std::string& keysym) const {
    const ScreenRect at = geometry(window);
    // The centre of the window: X=100, WIDTH=300 gives 250.
    xdotool({"mousemove", "--sync", std::to_string(at.x + at.width / 2),
             std::to_string(at.y + at.height / 2)});
    // Sent only after the move, so the key reaches the window now under the pointer.
    xdotool({"key", keysym});
}
