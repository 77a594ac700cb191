// The window's answer time while the start-up update check waits on its server: a key typed
// into the headline editor of the real window (offscreen) is posted to the event loop, and the
// clock runs until the frame widget has painted the new headline. The check runs as the program
// starts it, against a server that takes the connection and never answers, one that trickles
// its page a byte at a time, and none at all (the check declined today). Goal: under 50 ms at
// worst.
//
//   window_answer_bench [keys]   (default 200 a server)

#include <sys/socket.h>

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/frame_model_output.h"
#include "frame/frame_model.h"
#include "loopback_server.h"
#include "platform/codepage.h"
#include "support/declined_update_check.h"
#include "support/scripted_desktop.h"
#include "support/temp_program_dir.h"
#include "ui/frame_view.h"
#include "ui/main_window.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

const DateTime kToday = DateTime::from_parts(2014, 7, 4, 9, 30, 0);

// When the frame widget last painted.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    SteadyClock::time_point last_paint;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            last_paint = SteadyClock::now();
        }
        return false;
    }
};

void events_for(std::chrono::milliseconds span) {
    const auto end = SteadyClock::now() + span;
    while (SteadyClock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Milliseconds from each posted keystroke to the painted frame, typed at a calm pace.
std::vector<double> answer_times(const std::optional<std::string>& page_address, int keys) {
    TempProgramDir directory;
    ScriptedDesktop desktop;
    UpdateCheckOptions update_check;
    if (page_address) {
        update_check.update_page_address = *page_address;
        // The server stalls for the whole measurement, not only the check's usual six seconds.
        update_check.limits.total_timeout = 10min;
    } else {
        write_declined_update_check(directory.path(), kToday);
    }
    Application application(
        directory.text(), desktop, [] { return kToday; }, update_check);
    FrameModel frame;
    auto window = std::make_unique<MainWindow>(application, frame);
    FrameModelOutput output(frame);
    application.attach(*window, output);
    if (const Done started = application.created(); !started) {
        std::fprintf(stderr, "the created sequence failed: %s\n",
                     utf8_from_text(started.failure().detail).c_str());
        std::exit(1);
    }
    PaintWatch paints(window->frame_view());
    QWidget* headline = window->widget_of(Control::编辑框主标题);
    events_for(200ms);

    std::vector<double> times;
    for (int key = 0; key < keys; ++key) {
        events_for(15ms);
        const QString text(QLatin1Char(static_cast<char>('a' + key % 26)));
        const Text caption_before = window->caption(Control::透明标签主标题);
        const auto start = SteadyClock::now();
        QCoreApplication::postEvent(
            headline, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text));
        QCoreApplication::postEvent(
            headline, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, text));
        const auto give_up = start + 5s;
        while ((paints.last_paint < start ||
                window->caption(Control::透明标签主标题) == caption_before) &&
               SteadyClock::now() < give_up) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
        if (key % 30 == 29) {
            window->set_content(Control::编辑框主标题, "");
        }
    }
    window.reset();
    application.exit_routine();
    return times;
}

void report(const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-36s keys %4zu  median %7.3f ms  p99 %7.3f ms  worst %7.3f ms\n", name,
                times.size(), times[times.size() / 2], times[times.size() * 99 / 100],
                times.back());
}

// Sends the head of a long page, then one byte every 20 ms until the client goes.
std::size_t trickle(int connection, const std::atomic<bool>& stopping) {
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
    std::size_t sent = 0;
    if (::send(connection, head.data(), head.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(head.size())) {
        return 0;
    }
    sent += head.size();
    while (!stopping && ::send(connection, "T", 1, MSG_NOSIGNAL) == 1) {
        ++sent;
        std::this_thread::sleep_for(20ms);
    }
    return sent;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication qt_application(argc, argv);
    const int keys = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;

    report("no update check", answer_times(std::nullopt, keys));
    SilentServer silent;
    report("server takes it and never answers",
           answer_times(silent.address("/gx/orvanel.htm"), keys));
    HostileServer trickling(trickle);
    report("server trickles a byte each 20 ms",
           answer_times(trickling.address("/gx/orvanel.htm"), keys));
    return 0;
}
