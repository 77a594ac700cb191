// Work handed to the GUI thread from another thread: it runs on the thread that made the queue,
// in the order it was posted, only when that thread's message loop takes it; work still waiting
// when the queue goes is dropped, its captures freed and never run.

#include "platform/gui_thread_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <QCoreApplication>
#endif

namespace {

// One turn of the calling thread's message loop.
void take_waiting_messages() {
#ifdef _WIN32
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
#else
    QCoreApplication::processEvents();
#endif
}

template <typename Done>
void run_message_loop_until(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        take_waiting_messages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(GuiThreadQueue, WorkFromAnotherThreadRunsOnTheMakingThreadInOrder) {
    GuiThreadQueue queue;
    std::vector<int> ran;
    std::vector<std::thread::id> ran_on;
    std::thread([&] {
        for (int task = 0; task < 3; ++task) {
            queue.post([&, task] {
                ran.push_back(task);
                ran_on.push_back(std::this_thread::get_id());
            });
        }
    }).join();
    EXPECT_TRUE(ran.empty());  // nothing runs before the loop takes it

    run_message_loop_until([&] { return ran.size() == 3; });
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ran_on, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST(GuiThreadQueue, WorkStillWaitingWhenTheQueueGoesIsDroppedAndFreed) {
    const auto captured = std::make_shared<int>(0);
    bool ran = false;
    {
        GuiThreadQueue queue;
        queue.post([captured, &ran] { ran = true; });
        EXPECT_EQ(captured.use_count(), 2);
    }
    EXPECT_EQ(captured.use_count(), 1);
    take_waiting_messages();
    EXPECT_FALSE(ran);
}

}  // namespace
