// A long session must not run out of file descriptors: a round of dropping, saving, browsing,
// changing the skin and copying the frame leaves none open that it opened.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ranges>
#include <string>

#include "support/app_fixture.h"
#include "support/session_cycle.h"

namespace {

TEST(LongSession, ARoundOfDropSaveBrowseSkinAndCopyLeavesNoDescriptorOpen) {
    AppFixture f;
    SessionCycle session(f);
    // Once through every picture kind: what Qt and the libraries open once and keep (fonts,
    // plugins, the skin engine) is open before counting.
    constexpr int kWarmUpRounds = 3;
    for (int round = 0; round < kWarmUpRounds; ++round) {
        session.run(round);
    }
    const auto before = SessionCycle::open_descriptors();
    const int threads_before = SessionCycle::running_threads();
    for (int round = kWarmUpRounds; round < kWarmUpRounds + 12; ++round) {
        session.run(round);
    }
    const auto after = SessionCycle::open_descriptors();
    const int threads_after = SessionCycle::running_threads();

    // Qt gives every thread it starts a wake-up descriptor (an eventfd), and the pool it scales
    // and converts big images on starts threads as the machine's load asks and lets them go only
    // after half a minute idle. So a wake-up descriptor may come with a thread between the two
    // counts without any round having left it open; everything else is compared as it is.
    constexpr std::string_view kWakeUp = "anon_inode:[eventfd]";
    const auto count_wake_ups = [&](const std::map<int, std::string>& open) {
        return std::ranges::count(open | std::views::values, kWakeUp);
    };
    std::string opened;
    for (const auto& [descriptor, target] : after) {
        const auto found = before.find(descriptor);
        if (target != kWakeUp && (found == before.end() || found->second != target)) {
            opened += " " + std::to_string(descriptor) + " -> " + target;
        }
    }
    EXPECT_EQ(std::ssize(after) - count_wake_ups(after),
              std::ssize(before) - count_wake_ups(before))
        << "opened since the warm-up:" << opened;
    EXPECT_LE(count_wake_ups(after) - count_wake_ups(before),
              std::max(0, threads_after - threads_before));
}

}  // namespace
