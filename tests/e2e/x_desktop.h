#pragma once
// The private X display as a user's hands and eyes: xdotool for the pointer, the keyboard and
// finding windows, and waiting for what a test expects to happen.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e/x_session.h"
#include "support/test_files.h"

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class XDesktop {
  public:
    explicit XDesktop(const XSession& x) : environment_(x.environment()) {}

    std::string xdotool(std::vector<std::string> arguments) const;
    // The first visible window whose (UTF-8) name matches, waiting up to `timeout` for it to be
    // mapped; empty when none came.
    std::string find_window(const std::string& utf8_name, std::chrono::seconds timeout) const;
    bool visible(const std::string& utf8_name) const;
    // The names of every window mapped now.
    std::vector<std::string> visible_window_names() const;
    ScreenRect geometry(const std::string& window) const;
    void click_at(int x, int y, int button = 1) const;
    // No window manager runs, so the keyboard goes to the window under the pointer.
    void key_into(const std::string& window, const std::string& keysym) const;

  private:
    std::vector<std::string> environment_;
};

// Polls `condition` until it holds or `limit` has passed; whether it held.
template <typename Condition>
bool eventually(Condition condition,
                std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    using namespace std::chrono_literals;
    for (auto waited = 0ms; waited < limit; waited += 100ms) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}
