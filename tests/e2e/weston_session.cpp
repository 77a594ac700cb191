/*
 * Starts a headless weston as a child process with a runtime folder and socket name of its own,
 * and returns from the constructor only once the socket exists, so any client started afterwards
 * can connect. environment() gives clients the same folder and socket. screenshot() runs
 * weston-screenshooter in that environment and loads the file it wrote. runtime_ is declared
 * before server_, so the folder exists before weston starts and outlives it at teardown.
 */
#include "e2e/weston_session.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kSocket = "wayland-orvanel";

}  // namespace

WestonSession::WestonSession() {
    // Mode 0700 on the runtime folder, the mode Wayland expects of XDG_RUNTIME_DIR.
    fs::permissions(runtime_.path(), fs::perms::owner_all, fs::perm_options::replace);
    // The pixman renderer draws in software, so no GPU is needed; --debug lets the screenshooter's
    // request through; --idle-time=0 keeps the screen from going idle during a slow test.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"weston", "--backend=headless-backend.so", "--use-pixman",
                                 "--debug", "--idle-time=0", "--width=1280", "--height=800",
                                 std::string("--socket=") + kSocket},
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.path().string()});
    // Polls every 50 ms for the socket file, about 400 tries before the 20 s limit; a weston that
    // exits early ends the wait at once.
    for (auto waited = 0ms; !fs::exists(runtime_.path() / kSocket); waited += 50ms) {
        if (waited > 20s || !server_->running()) {
            throw std::runtime_error("weston did not start");
        }
        std::this_thread::sleep_for(50ms);
    }
}

std::vector<std::string> WestonSession::environment() const {
    return {"XDG_RUNTIME_DIR=" + runtime_.path().string(),
            std::string("WAYLAND_DISPLAY=") + kSocket, "QT_QPA_PLATFORM=wayland",
            "DISPLAY=", "XDG_SESSION_TYPE=wayland"};
}

QImage WestonSession::screenshot() const {
    // weston-screenshooter writes its file into its working folder under a name of the moment.
    const fs::path folder = runtime_.path() / "screenshots";
    // Emptied and made again on each call, so the only file in it is this shot.
    fs::remove_all(folder);
    fs::create_directory(folder);
    std::vector<std::string> environment = this->environment();
    try {
        // The folder is passed as $1 instead of spliced into the script, so its path needs no
        // quoting.
        run_command({"sh", "-c", "cd \"$1\" && exec weston-screenshooter", "sh", folder.string()},
                    environment);
    } catch (const std::exception&) {
        return {};
    }
    // Returns the first entry, the one file written; an empty folder falls through to a null
    // image.
    for (const auto& entry : fs::directory_iterator(folder)) {
        return QImage(QString::fromStdString(entry.path().string()));
    }
    return {};
}
