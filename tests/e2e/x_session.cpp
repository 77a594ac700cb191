#include "e2e/x_session.h"

#include <poll.h>
#include <unistd.h>
#include <stdexcept>

XSession::XSession() {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        throw std::runtime_error("cannot make a pipe for Xvfb");
    }
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipe_ends[1]), "-screen", "0",
                                 "1280x800x24", "-nolisten", "tcp", "-noreset"});
    close(pipe_ends[1]);
    std::string number;
    pollfd ready{pipe_ends[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&ready, 1, 10000) > 0) {
        char buffer[16];
        const ssize_t count = read(pipe_ends[0], buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipe_ends[0]);
    if (number.find('\n') == std::string::npos) {
        throw std::runtime_error("Xvfb did not start");
    }
    display_ = ":" + number.substr(0, number.find('\n'));
}

std::vector<std::string> XSession::environment() const {
    // The display is all the desktop there is: no session bus runs. Left unnamed, D-Bus would
    // start one through the display: it forks, and the child lists its open files, allocating,
    // before it runs the bus's starter. Under the sanitizers an allocator lock that another
    // thread held at the fork stays held in the child for ever, and the program's start waits
    // on that child. Named where none listens, the bus is simply missing, as on a desktop
    // without one.
    return {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb",
            "WAYLAND_DISPLAY=", "XDG_SESSION_TYPE=x11",
            "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/orvanel-test-session-bus"};
}
