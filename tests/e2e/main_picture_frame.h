#pragma once
// Whether a frame on screen shows a given main picture: the frame the program would show with it,
// composed offscreen, and how far another frame is from it over the picture's part.

#include <QImage>

#include "e2e/image_difference.h"
#include "support/window_fixture.h"

inline QImage frame_with_main_picture(ByteView bytes) {
    WindowFixture fixture;
    fixture.window->set_picture(Control::图片框主图, bytes);
    return fixture.frame();
}

// Mean absolute channel difference over the main picture's part of the frame, above the band
// and its captions.
inline double picture_difference(const QImage& a, const QImage& b) {
    return mean_difference(a, b, QRect(QPoint(0, 8), QPoint(599, 339)), 2);
}
