// The program on a Wayland desktop (weston, headless): it starts there without X and shows its
// window with the very frame it composes anywhere else.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <optional>
#include <thread>

#include "e2e/child_process.h"
#include "e2e/program_under_test.h"
#include "e2e/weston_session.h"
#include "frame/frame_layout.h"
#include "support/declined_update_check.h"
#include "support/temp_program_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Where `part` lies in `whole` pixel for pixel, if it does.
std::optional<QPoint> find_image(const QImage& whole, const QImage& part) {
    const QImage screen = whole.convertToFormat(QImage::Format_RGB32);
    const QImage wanted = part.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y + wanted.height() <= screen.height(); ++y) {
        for (int x = 0; x + wanted.width() <= screen.width(); ++x) {
            if (screen.pixel(x, y) != wanted.pixel(0, 0)) {
                continue;
            }
            if (screen.copy(x, y, wanted.width(), wanted.height()) == wanted) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

}  // namespace

TEST(Wayland, TheProgramShowsItsFrameOnAWaylandDesktop) {
    WestonSession wayland;
    TempProgramDir directory;
    const fs::path program = directory.path() / "orvanel";
    fs::copy_file(ORVANEL_PROGRAM_PATH, program);
    write_declined_update_check(directory.path());
    // The frame as it starts, composed without any display.
    const fs::path expected = directory.path() / "expected.bmp";
    run_command({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", program.string(), "render", "-o",
                 expected.string()});
    const QImage frame(QString::fromStdString(expected.string()));
    ASSERT_EQ(frame.size(), QSize(kFrameWidth, kFrameHeight));

    ChildProcess running({program.string()}, wayland.environment());
    std::optional<QPoint> found;
    for (auto waited = 0ms; !found && waited < 30s && running.running(); waited += 500ms) {
        std::this_thread::sleep_for(500ms);
        found = find_image(wayland.screenshot(), frame);
    }
    EXPECT_TRUE(found.has_value()) << "the frame never showed on the Wayland screen";
    EXPECT_TRUE(running.running()) << "the program ended";
}
