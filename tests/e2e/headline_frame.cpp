#include "e2e/headline_frame.h"

#include "e2e/image_difference.h"
#include "support/window_fixture.h"

QImage expected_frame_with_headline(const Text& headline) {
    WindowFixture fixture;
    fixture.controls.set_content(Control::编辑框主标题, headline);
    return fixture.frame();
}

double headline_difference(const QImage& a, const QImage& b) {
    return mean_difference(a, b, QRect(QPoint(120, 360), QPoint(598, 399)));
}

bool typed_headline_is_drawn(ProgramUnderTest& program, const std::string& typed) {
    program.click(Control::编辑框主标题);
    program.type(typed);
    const QImage expected = expected_frame_with_headline(typed);
    return eventually(
        [&] { return headline_difference(program.frame_on_screen(), expected) < 2.0; });
}
