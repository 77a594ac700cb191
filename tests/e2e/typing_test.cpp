// Typing into the real program's editors redraws the frame on screen.

#include <gtest/gtest.h>

#include <thread>

#include "e2e/image_difference.h"
#include "e2e/program_under_test.h"
#include "support/window_fixture.h"

namespace {

// The frame the program should show with this headline, composed offscreen.
QImage expected_frame(const Text& headline) {
    WindowFixture fixture;
    fixture.controls.set_content(Control::编辑框主标题, headline);
    return fixture.frame();
}

// Mean absolute difference of the colour channels over the headline's band, where only the
// band picture and the headline's text are drawn.
double headline_difference(const QImage& a, const QImage& b) {
    return mean_difference(a, b, QRect(QPoint(120, 360), QPoint(598, 399)));
}

}  // namespace

TEST(Typing, HeadlineTypedWithTheKeyboardIsDrawnInTheFrame) {
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    program.start_offline_and_wait_for_main_window();

    const std::string typed = "Orvanel E2E 42";
    program.click(Control::编辑框主标题);
    program.type(typed);

    const QImage with_headline = expected_frame(typed);
    const QImage with_placeholder = expected_frame("");
    QImage on_screen;
    eventually([&] {
        on_screen = program.frame_on_screen();
        return headline_difference(on_screen, with_headline) < 2.0;
    });
    const double typed_difference = headline_difference(on_screen, with_headline);
    EXPECT_LT(typed_difference, 2.0);
    EXPECT_GT(headline_difference(on_screen, with_placeholder), 4 * typed_difference + 1.0);
}
