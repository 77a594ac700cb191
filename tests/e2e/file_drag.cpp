#include "e2e/file_drag.h"

#include <stdexcept>
#include <thread>

#include "support/test_files.h"

using namespace std::chrono_literals;

namespace {

// Above the main window, or below it when there is no room above.
int source_y_beside(const ScreenRect& main) {
    const int y = main.y >= 100 ? 0 : main.y + main.height + 10;
    if (y + 90 > 800) {
        throw std::runtime_error("no room for the drag source on the screen");
    }
    return y;
}

}  // namespace

FileDrag::FileDrag(ProgramUnderTest& program, const XSession& x, const std::filesystem::path& file,
                   const std::filesystem::path& log)
    : desktop_(program.desktop()),
      log_(log),
      source_({ORVANEL_DRAG_SOURCE_PATH, file.string(), "0",
               std::to_string(source_y_beside(desktop_.geometry(program.main_window())))},
              x.environment(), log.string()) {
    const std::string window = desktop_.find_window("drag source", 30s);
    if (window.empty()) {
        throw std::runtime_error("the drag source did not appear");
    }
    const ScreenRect from = desktop_.geometry(window);
    start_x_ = from.x + from.width / 2;
    start_y_ = from.y + from.height / 2;
    const auto [window_x, window_y] = program.window_origin();
    end_x_ = window_x + 15 + 300;
    end_y_ = window_y + 30 + 180;
}

void FileDrag::press() const {
    desktop_.xdotool({"mousemove", "--sync", std::to_string(start_x_), std::to_string(start_y_)});
    desktop_.xdotool({"mousedown", "1"});
}

void FileDrag::move(int step) const {
    desktop_.xdotool({"mousemove", std::to_string(start_x_ + (end_x_ - start_x_) * step / kSteps),
                      std::to_string(start_y_ + (end_y_ - start_y_) * step / kSteps)});
}

void FileDrag::hover() const {
    desktop_.xdotool({"mousemove", std::to_string(end_x_ + 2), std::to_string(end_y_ + 2)});
}

bool FileDrag::accepted() const {
    // The frame answers each position the pointer reports while the drag is on; a position sent
    // before the drag had begun (a loaded machine starts it late) is answered by nobody, so the
    // pointer keeps moving a pixel to and fro until the frame has said it takes the file.
    int nudge = 0;
    return eventually([&] {
        if (content_of(log_).find("target accepts") != std::string::npos) {
            return true;
        }
        nudge = 1 - nudge;
        desktop_.xdotool(
            {"mousemove", std::to_string(end_x_ + 2 + nudge), std::to_string(end_y_ + 2)});
        return false;
    });
}

bool FileDrag::ended() const {
    return eventually([&] { return content_of(log_).find("drag ended") != std::string::npos; });
}

void FileDrag::release() const {
    desktop_.xdotool({"mouseup", "1"});
}

void FileDrag::perform() const {
    press();
    for (int step = 1; step <= kSteps; ++step) {
        move(step);
        std::this_thread::sleep_for(30ms);
    }
    hover();
    accepted();
    release();
}

std::string drag_onto_frame(ProgramUnderTest& program, const XSession& x,
                            const std::filesystem::path& file) {
    const std::filesystem::path log = file.parent_path() / (file.filename().string() + ".drag.log");
    {
        const FileDrag drag(program, x, file, log);
        drag.perform();
        drag.ended();
    }
    return content_of(log);
}
