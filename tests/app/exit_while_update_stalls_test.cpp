// Closing the program while the update server is silent: the exit ends the fetch instead of
// waiting for its time-out, and no offer is shown afterwards.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <memory>

#include "app/application.h"
#include "app/frame_model_output.h"
#include "frame/frame_model.h"
#include "loopback_server.h"
#include "platform/codepage.h"
#include "support/scripted_desktop.h"
#include "support/temp_program_dir.h"
#include "ui/main_window.h"

namespace {

using namespace std::chrono_literals;

void run_events_for(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

TEST(ExitWhileTheUpdateServerStalls, EndsTheProgramBeforeTheFetchWouldHaveTimedOut) {
    SilentServer silent;
    TempProgramDir directory;
    ScriptedDesktop desktop;
    UpdateCheckOptions update_check;
    update_check.update_page_address = silent.address("/gx/orvanel.htm");
    const auto started = std::chrono::steady_clock::now();
    {
        Application application(
            directory.text(), desktop, [] { return DateTime::from_parts(2014, 7, 4, 9, 30, 0); },
            update_check);
        FrameModel frame;
        auto window = std::make_unique<MainWindow>(application, frame);
        FrameModelOutput output(frame);
        application.attach(*window, output);
        const Done started = application.created();
        ASSERT_TRUE(started.ok()) << utf8_from_text(started.failure().detail);
        // The window goes on painting while the request waits for its answer.
        run_events_for(300ms);
        // main's way out once the window is closed.
        window.reset();
        application.exit_routine();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, update_check.limits.total_timeout);
    EXPECT_TRUE(desktop.boxes.empty());
}

}  // namespace
