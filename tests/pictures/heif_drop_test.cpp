// A phone photo in HEIC dropped on the real window: shown in the frame standing as its rotation
// property says, and filed.

#include <gtest/gtest.h>

#include "frame/frame_compositor.h"
#include "support/app_fixture.h"
#include "support/heif_fixture.h"

namespace {

// The top half red, the bottom half blue, as the camera stored it.
QImage red_over_blue() {
    QImage picture(60, 36, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, y < picture.height() / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        }
    }
    return picture;
}

// Lossy coding blurs only the edge between the halves; the far corners keep their colour.
void expect_colour(QRgb actual, QRgb expected) {
    EXPECT_NEAR(qRed(actual), qRed(expected), 8);
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 8);
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 8);
}

TEST(HeifDrop, IsShownUprightInTheFrameAndFiledAsTheNextNumber) {
    AppFixture app;
    app.seed_library();
    // Its rotation property turns it a quarter anticlockwise: the stored top is shown on the left.
    const ByteBlock heic = with_rotation(heif_enc(red_over_blue(), {"-q", "90"}), 1);
    const auto dropped = app.directory / "IMG_0001.HEIC";
    write_bytes(dropped, view_of(heic));

    app.drop({dropped});

    EXPECT_EQ(read_bytes(app.library_folder() / "7.jpg"), heic);
    const QImage frame = compose_frame(app.frame);
    // The main box is 600 x 360, three rows above the frame.
    expect_colour(frame.pixel(60, 320), qRgb(255, 0, 0));
    expect_colour(frame.pixel(540, 40), qRgb(0, 0, 255));
    EXPECT_TRUE(app.main_picture_is(view_of(heic)));
}

}  // namespace
