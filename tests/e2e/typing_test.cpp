// Typing into the real program's editors redraws the frame on screen.

#include <gtest/gtest.h>

#include <thread>

#include "e2e/headline_frame.h"
#include "e2e/program_under_test.h"

TEST(Typing, HeadlineTypedWithTheKeyboardIsDrawnInTheFrame) {
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    program.start_offline_and_wait_for_main_window();

    const std::string typed = "Orvanel E2E 42";
    program.click(Control::编辑框主标题);
    program.type(typed);

    const QImage with_headline = expected_frame_with_headline(typed);
    const QImage with_placeholder = expected_frame_with_headline("");
    QImage on_screen;
    eventually([&] {
        on_screen = program.frame_on_screen();
        return headline_difference(on_screen, with_headline) < 2.0;
    });
    const double typed_difference = headline_difference(on_screen, with_headline);
    EXPECT_LT(typed_difference, 2.0);
    EXPECT_GT(headline_difference(on_screen, with_placeholder), 4 * typed_difference + 1.0);
}
