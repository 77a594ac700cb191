// The update check away from the GUI thread: the event loop runs on while the server stalls, the
// offer comes on the GUI thread when the page does, and a check that goes first shows nothing.

#include "update/background_update_check.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "loopback_server.h"
#include "support/temp_program_dir.h"
#include "update_desktop.h"

namespace {

using namespace std::chrono_literals;

const Text kCaption = "Orvanel表情制作软件D1.0——Tavrin软件出品";
const std::string kNewerPage = "<p>Orvanel表情制作软件D1.1——Tavrin软件出品</p>";

// A server that holds every answer until the test lets it go.
class HeldServer {
  public:
    HeldServer()
        : server_([this](const httplib::Request&, httplib::Response& response) {
              std::unique_lock lock(mutex_);
              released_.wait(lock, [this] { return released; });
              response.set_content(kNewerPage, "text/html");
          }) {}
    ~HeldServer() { release(); }

    void release() {
        {
            const std::lock_guard lock(mutex_);
            released = true;
        }
        released_.notify_all();
    }
    std::string address() const { return server_.address("/gx/orvanel.htm"); }
    std::size_t requests() const { return server_.requests().size(); }

  private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool released = false;
    LoopbackServer server_;  // declared last: stops before what its handler uses goes
};

UpdateCheckOptions options_for(const HeldServer& server) {
    UpdateCheckOptions options;
    options.update_page_address = server.address();
    options.site_address = "http://127.0.0.1:9/";
    return options;
}

Clock fixed_clock() {
    return [] { return DateTime::from_parts(2014, 7, 4, 9, 30, 0); };
}

// Runs the GUI thread's event loop until `condition` holds or `limit` has passed.
template <typename Condition>
bool events_until(Condition condition, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return condition();
}

TEST(BackgroundUpdateCheck, TheEventLoopRunsOnWhileTheServerStallsAndTheOfferComesOnItsThread) {
    TempProgramDir directory;
    HeldServer server;
    ScriptedDesktop desktop = update_desktop({MessageAnswer::cancel});
    const QThread* box_thread = nullptr;
    desktop.while_box_is_up = [&](const MessageBoxCall&) { box_thread = QThread::currentThread(); };
    BackgroundUpdateCheck check(directory.text(), kCaption, desktop, fixed_clock(),
                                options_for(server));

    check.start();
    ASSERT_TRUE(events_until([&] { return server.requests() == 1; })) << "no request";
    // A timer of the GUI thread fires while the server holds its answer.
    bool timer_fired = false;
    QTimer::singleShot(50, [&] { timer_fired = true; });
    EXPECT_TRUE(events_until([&] { return timer_fired; }));
    EXPECT_TRUE(desktop.boxes.empty());

    server.release();
    ASSERT_TRUE(events_until([&] { return !desktop.boxes.empty(); })) << "no offer";
    EXPECT_EQ(box_thread, QCoreApplication::instance()->thread());
    EXPECT_EQ(desktop.boxes.size(), 1u);
}

TEST(BackgroundUpdateCheck, ACheckThatGoesBeforeThePageIsAnsweredShowsNothing) {
    TempProgramDir directory;
    HeldServer server;
    ScriptedDesktop desktop = update_desktop();
    {
        BackgroundUpdateCheck check(directory.text(), kCaption, desktop, fixed_clock(),
                                    options_for(server));
        check.start();
        ASSERT_TRUE(events_until([&] { return server.requests() == 1; })) << "no request";
        server.release();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(desktop.boxes.empty());
}

}  // namespace
