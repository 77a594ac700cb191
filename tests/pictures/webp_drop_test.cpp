// A WebP dropped on the real window: shown in the frame over the box's background, and filed.

#include <gtest/gtest.h>

#include "frame/frame_compositor.h"
#include "support/app_fixture.h"
#include "support/webp_fixture.h"

namespace {

// Thirds from left to right: fully transparent, half-transparent red, opaque green.
QImage transparent_then_red_then_green() {
    QImage picture(60, 36, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int third = x * 3 / picture.width();
            picture.setPixel(x, y,
                             third == 0   ? qRgba(0, 0, 255, 0)
                             : third == 1 ? qRgba(255, 0, 0, 128)
                                          : qRgba(0, 255, 0, 255));
        }
    }
    return picture;
}

int blended(int over, int under, int alpha) {
    return (over * alpha + under * (255 - alpha) + 127) / 255;
}

TEST(WebpDrop, IsShownInTheFrameOverTheBoxBackgroundAndFiledAsTheNextNumber) {
    AppFixture app;
    app.seed_library();
    app.frame.set_background(QColor(40, 90, 160));
    const ByteBlock webp = cwebp(transparent_then_red_then_green(), {"-lossless", "-exact"});
    const auto dropped = app.directory / "saved from a web page.webp";
    write_bytes(dropped, view_of(webp));

    app.drop({dropped});

    EXPECT_EQ(read_bytes(app.library_folder() / "7.jpg"), webp);
    const QImage frame = compose_frame(app.frame);
    // The main box is 600 x 360, three rows above the frame: each third is 200 columns wide.
    EXPECT_EQ(frame.pixel(100, 150), qRgb(40, 90, 160));
    const QRgb half_red = frame.pixel(300, 150);
    EXPECT_NEAR(qRed(half_red), blended(255, 40, 128), 2);
    EXPECT_NEAR(qGreen(half_red), blended(0, 90, 128), 2);
    EXPECT_NEAR(qBlue(half_red), blended(0, 160, 128), 2);
    EXPECT_EQ(frame.pixel(500, 150), qRgb(0, 255, 0));
    EXPECT_TRUE(app.main_picture_is(view_of(webp)));
}

}  // namespace
