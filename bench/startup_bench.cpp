// Process start to first painted window, for the real program and, in the same run and on the
// same private X display, for a minimal Qt Widgets program. A window counts as painted when the
// screen's centre pixel, black on an empty Xvfb screen, turns to anything else. Goal: the
// program's first paint within 2 times the minimal program's.

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/program_under_test.h"

namespace {

using Clock = std::chrono::steady_clock;

class ScreenProbe {
  public:
    explicit ScreenProbe(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_)) {
            throw std::runtime_error("cannot connect to " + display);
        }
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~ScreenProbe() { xcb_disconnect(connection_); }

    bool centre_is_black() {
        const auto x = static_cast<std::int16_t>(screen_->width_in_pixels / 2);
        const auto y = static_cast<std::int16_t>(screen_->height_in_pixels / 2);
        auto cookie =
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, x, y, 1, 1, ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(connection_, cookie, nullptr), &std::free);
        if (!reply) {
            return true;
        }
        const std::uint8_t* data = xcb_get_image_data(reply.get());
        const int length = xcb_get_image_data_length(reply.get());
        return std::all_of(data, data + std::min(length, 3), [](std::uint8_t b) { return b == 0; });
    }

  private:
    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
};

double time_to_first_paint(const std::string& program, const XSession& x, ScreenProbe& probe) {
    const auto start = Clock::now();
    ChildProcess child({program}, x.environment());
    while (probe.centre_is_black()) {
        if (Clock::now() - start > std::chrono::seconds(20)) {
            throw std::runtime_error(program + " showed no window");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    child.terminate();
    while (!probe.centre_is_black()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return milliseconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // More runs steady the medians on a busy machine.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    XSession x;
    ScreenProbe probe(x.display());
    TempProgramDir directory;
    ProgramUnderTest under_test(x, directory);
    // Today's update check counts as declined, so no start reaches for the network.
    under_test.skip_update_check_today();
    const std::string program = under_test.executable().string();

    // The very first start also writes the skin library next to the program.
    const double first_start = time_to_first_paint(program, x, probe);
    std::vector<double> ours;
    std::vector<double> minimal;
    for (int run = 0; run < runs; ++run) {
        ours.push_back(time_to_first_paint(program, x, probe));
        minimal.push_back(time_to_first_paint(ORVANEL_MINIMAL_WINDOW_PATH, x, probe));
    }
    const double ours_median = median(ours);
    const double minimal_median = median(minimal);
    const auto range = [](const std::vector<double>& values) {
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        return std::pair{*low, *high};
    };
    const auto [ours_low, ours_high] = range(ours);
    const auto [minimal_low, minimal_high] = range(minimal);
    std::printf("process start to first painted window (median of %d runs, fastest-slowest)\n",
                runs);
    std::printf("  first start (writes the skin library) %8.1f ms\n", first_start);
    std::printf("  orvanel                               %8.1f ms  (%.1f-%.1f)\n", ours_median,
                ours_low, ours_high);
    std::printf("  minimal Qt Widgets window             %8.1f ms  (%.1f-%.1f)\n", minimal_median,
                minimal_low, minimal_high);
    std::printf("  ratio                                 %8.2f (goal: at most 2)\n",
                ours_median / minimal_median);
    return 0;
}
