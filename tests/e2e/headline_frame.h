#pragma once
// The headline as the frame shows it: what a typed headline must look like on screen, and
// whether the program drew it, which is also how a test sees that the window still answers.

#include <QImage>
#include <string>

#include "e2e/program_under_test.h"

// The frame the program should show with this headline, composed offscreen.
QImage expected_frame_with_headline(const Text& headline);

// Mean absolute difference of the colour channels over the headline's band, where only the band
// picture and the headline's text are drawn.
double headline_difference(const QImage& a, const QImage& b);

// Types `typed` into the headline editor, which must still be empty, with real keys and waits
// for the frame on screen to show it; whether it did.
bool typed_headline_is_drawn(ProgramUnderTest& program, const std::string& typed);
