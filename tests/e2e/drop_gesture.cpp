#include "e2e/drop_gesture.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string drag_onto_frame(ProgramUnderTest& program, const XSession& x, const fs::path& file) {
    const auto [window_x, window_y] = program.window_origin();
    // The source goes where it does not cover the main window: above or below it.
    const XDesktop& desktop = program.desktop();
    const ScreenRect main = desktop.geometry(program.main_window());
    const int source_y = main.y >= 100 ? 0 : main.y + main.height + 10;
    EXPECT_LE(source_y + 90, 800) << "no room for the drag source on the screen";
    const fs::path log = file.parent_path() / (file.filename().string() + ".drag.log");
    ChildProcess source({ORVANEL_DRAG_SOURCE_PATH, file.string(), "0", std::to_string(source_y)},
                        x.environment(), log.string());
    const ScreenRect from = desktop.geometry(desktop.find_window("drag source", 30s));

    const int start_x = from.x + from.width / 2;
    const int start_y = from.y + from.height / 2;
    const int end_x = window_x + 15 + 300;
    const int end_y = window_y + 30 + 180;
    desktop.xdotool({"mousemove", "--sync", std::to_string(start_x), std::to_string(start_y)});
    desktop.xdotool({"mousedown", "1"});
    constexpr int kSteps = 25;
    for (int step = 1; step <= kSteps; ++step) {
        desktop.xdotool({"mousemove", std::to_string(start_x + (end_x - start_x) * step / kSteps),
                         std::to_string(start_y + (end_y - start_y) * step / kSteps)});
        std::this_thread::sleep_for(30ms);
    }
    desktop.xdotool({"mousemove", std::to_string(end_x + 2), std::to_string(end_y + 2)});
    std::this_thread::sleep_for(300ms);
    desktop.xdotool({"mouseup", "1"});
    eventually([&] { return !content_of(log).empty(); });
    return content_of(log);
}
