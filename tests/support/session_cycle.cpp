/*
 * Sets up and repeats a round of user actions against the application fixture, and reads this
 * process's open descriptors and threads from /proc. The constructor prepares the library and the
 * three picture files. Each run drops one picture, presses three controls, applies a skin and
 * triggers the copy entry, then clears what the desktop recorded.
 */
#include "support/session_cycle.h"

#include <QAction>
#include <QCoreApplication>
#include <stdexcept>

#include "assets/builtin_pictures.h"
#include "platform/qt_text.h"
#include "support/gif_fixture.h"
#include "support/png_fixture.h"
#include "ui/frame_view.h"

namespace fs = std::filesystem;

namespace {

// Skins are numbered 1 to kBuiltInSkins in run.
constexpr int kBuiltInSkins = 58;

// Finds the frame's copy entry by its displayed text and throws when no action carries that text.
QAction* copy_action(MainWindow& window) {
    for (QAction* action : window.frame_view()->actions()) {
        if (action->text() == qstring_from_text(kCopyPictureEntry)) {
            return action;
        }
    }
    throw std::logic_error("the frame has no copy entry");
}

}  // namespace

SessionCycle::SessionCycle(AppFixture& fixture) : fixture_(fixture) {
    AppFixture& f = fixture_;
    f.seed_library();
    f.decline_update_check_today();
    if (!f.application.created()) {
        throw std::runtime_error("the created sequence failed");
    }
    PngFixture png;
    png.width = 800;
    png.height = 600;
    png.kind = PngKind::rgba;
    const PixelColour palette[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    // The first picture is the built-in studio picture, the second an 800 × 600 RGBA PNG, and the
    // third a 320 × 240 GIF drawn from the four colours.
    const ByteBlock pictures[] = {
        block_of(assets::studio_picture()),
        make_png(png, [](int x, int y) { return qRgba(x % 256, y % 256, 40, 200); }),
        make_gif(320, 240, {palette, palette + 4}, {{0, 5}, {1, 5}, {2, 5}}),
    };
    const char* const names[] = {"photo.jpg", "screenshot.png", "animation.gif"};
    for (std::size_t i = 0; i < std::size(pictures); ++i) {
        pictures_.push_back(f.directory / names[i]);
        write_bytes(pictures_.back(), view_of(pictures[i]));
    }
}

void SessionCycle::run(int round) {
    AppFixture& f = fixture_;
    // The three pictures come in turn: round 4 drops screenshot.png.
    f.drop({pictures_[static_cast<std::size_t>(round) % pictures_.size()]});
    f.press(Control::按钮2);
    f.press(Control::按钮上一张);
    f.press(Control::按钮下一张);
    // round % kBuiltInSkins + 1 runs from 1 to 58, so round 58 comes back to skin 1.
    if (!skins_.apply(f.directory.text(), round % kBuiltInSkins + 1)) {
        throw std::runtime_error("the skin engine could not be bound");
    }
    copy_action(*f.window)->trigger();
    // Lets queued work from the copy run before the recordings are cleared.
    QCoreApplication::processEvents();
    f.desktop.boxes.clear();
    f.desktop.opened.clear();
    f.desktop.order.clear();
}

std::map<int, std::string> SessionCycle::open_descriptors() {
    // The resolved path of this process's fd folder, such as /proc/<pid>/fd. The iterator's own
    // descriptor points at it and is left out by the comparison below.
    const fs::path listing = fs::read_symlink("/proc/self") / "fd";
    std::map<int, std::string> open;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // A descriptor that closes between listing and reading gives an error and is skipped.
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target != listing) {
            open.emplace(std::stoi(entry.path().filename().string()), target.string());
        }
    }
    return open;
}

int SessionCycle::running_threads() {
    const auto tasks = fs::directory_iterator("/proc/self/task");
    // Each entry of /proc/self/task is one thread.
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}
