// A long session must not run out of file descriptors: a round of dropping, saving, browsing,
// changing the skin and copying the frame leaves none open that it opened.

#include <gtest/gtest.h>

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
    const int before = SessionCycle::open_descriptors();
    for (int round = kWarmUpRounds; round < kWarmUpRounds + 12; ++round) {
        session.run(round);
    }
    EXPECT_EQ(SessionCycle::open_descriptors(), before);
}

}  // namespace
