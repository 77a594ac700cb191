// The composed frame at chosen pixels: the band's placement and stripes, the main picture's
// exact stretch and offset, the headline's shadow, captions cut at their label's edge, and no
// trace of an earlier, longer caption.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <set>

#include "frame/frame_layout.h"
#include "support/gif_fixture.h"
#include "support/window_fixture.h"

namespace {

ByteBlock bmp_bytes(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return ByteBlock(data.begin(), data.end());
}

// Every row its own grey level and every column a blue level, so a pixel tells where it came from.
QImage coordinate_picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(y % 256, y / 256 * 64, x % 256));
        }
    }
    return image;
}

bool same_region(const QImage& a, const QImage& b, const QRect& region) {
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

TEST(BandPlacement, CentredShrunkPlacementOfTheBuiltInBand) {
    const Geometry placed = place_centred_shrunk(600, 434, 600, 433);
    EXPECT_EQ(placed, (Geometry{1, 0, 598, 433}));
}

TEST(BandPlacement, PlacementTable) {
    struct Case {
        int w, h, area_w, area_h;
        Geometry expected;
    };
    const Case cases[] = {
        {300, 200, 600, 433, {150, 116, 300, 200}},  // smaller: centred, natural size
        {1200, 433, 600, 433, {0, 108, 600, 216}},   // wider: shrunk by half
        {600, 866, 600, 433, {150, 0, 300, 433}},    // taller: shrunk by half
        {600, 433, 600, 433, {0, 0, 600, 433}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(place_centred_shrunk(c.w, c.h, c.area_w, c.area_h), c.expected)
            << c.w << "x" << c.h;
    }
}

TEST(FrameComposition, BandColumnsZeroAnd599AreButtonFaceStripes) {
    WindowFixture fixture;
    // Short captions: a long scrolling title may reach the frame's last column itself.
    fixture.controls.set_content(Control::编辑框主标题, "a");
    fixture.controls.set_content(Control::编辑框滚动标题, "b");
    const QImage frame = fixture.frame();
    const QRgb face = fixture.window->palette().color(QPalette::Button).rgb();
    for (int y = 357; y < kFrameHeight; ++y) {
        EXPECT_EQ(frame.pixel(0, y), face) << "row " << y;
        EXPECT_EQ(frame.pixel(599, y), face) << "row " << y;
    }
    EXPECT_NE(frame.pixel(1, 420), face);
    EXPECT_NE(frame.pixel(598, 420), face);
}

TEST(FrameComposition, A600By360PictureIsShownPixelForPixelWithoutItsTopThreeRows) {
    WindowFixture fixture;
    const QImage picture = coordinate_picture(600, 360);
    fixture.window->set_picture(Control::图片框主图, bmp_bytes(picture));
    const QImage frame = fixture.frame();
    for (const int frame_row : {0, 1, 100, 356}) {
        for (const int x : {0, 17, 599}) {
            EXPECT_EQ(frame.pixel(x, frame_row), picture.pixel(x, frame_row + 3))
                << x << "," << frame_row;
        }
    }
    // The row below the picture box belongs to the band again.
    EXPECT_NE(frame.pixel(300, 357), picture.pixel(300, 359));
}

TEST(FrameComposition, APictureOfAnotherSizeIsStretchedToTheWholeBox) {
    WindowFixture fixture;
    QImage picture(1024, 768, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter(&picture).fillRect(0, 384, 1024, 384, Qt::blue);  // lower half blue
    fixture.window->set_picture(Control::图片框主图, bmp_bytes(picture));
    const QImage frame = fixture.frame();
    EXPECT_EQ(frame.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(frame.pixel(599, 170), qRgb(255, 0, 0));  // box row 173 < 180
    EXPECT_EQ(frame.pixel(599, 180), qRgb(0, 0, 255));  // box row 183 > 180
    EXPECT_EQ(frame.pixel(599, 356), qRgb(0, 0, 255));
}

TEST(FrameComposition, ABytesBlockThatIsNoPictureLeavesTheButtonFace) {
    WindowFixture fixture;
    const std::string png_start = "\x89PNG\r\n\x1a\n0000";
    fixture.window->set_picture(Control::图片框主图, ByteBlock(png_start.begin(), png_start.end()));
    EXPECT_FALSE(fixture.window->has_picture(Control::图片框主图));
    const QImage frame = fixture.frame();
    const QRgb face = fixture.window->palette().color(QPalette::Button).rgb();
    EXPECT_EQ(frame.pixel(0, 0), face);
    EXPECT_EQ(frame.pixel(599, 356), face);
}

TEST(FrameComposition, HeadlineHasABlackShadowTwoPixelsRightAndDown) {
    WindowFixture fixture;
    fixture.window->set_picture(Control::图片框主图, ByteBlock{});
    fixture.controls.set_content(Control::编辑框主标题, "IIIIIIII");
    const QImage frame = fixture.frame();
    // The shadow is the text again in black, two pixels right and down: where the text's
    // solid pixels end, the shadow's solid pixels end two pixels further.
    QRect golden;
    QRect black;
    for (int y = 360; y < 400; ++y) {
        for (int x = 120; x < 600; ++x) {
            const QRgb pixel = frame.pixel(x, y);
            if (pixel == qRgb(243, 203, 12)) {
                golden |= QRect(x, y, 1, 1);
            } else if (pixel == qRgb(0, 0, 0)) {
                black |= QRect(x, y, 1, 1);
            }
        }
    }
    ASSERT_FALSE(golden.isEmpty());
    ASSERT_FALSE(black.isEmpty());
    EXPECT_EQ(black.right(), golden.right() + 2);
    EXPECT_EQ(black.bottom(), golden.bottom() + 2);
}

TEST(FrameComposition, ACaptionIsCutAtItsLabelsEdge) {
    WindowFixture plain;
    plain.controls.set_content(Control::编辑框星期, "");
    const QImage without = plain.frame();
    WindowFixture fixture;
    fixture.controls.set_content(Control::编辑框星期, "很长很长很长很长很长很长的星期");
    const QImage with = fixture.frame();
    const Geometry label = control_spec(Control::透明标签星期).geometry;
    // Above and below the weekday label lies the month/day label; left and right of it only band.
    EXPECT_TRUE(same_region(with, without, QRect(0, label.y, label.x, label.height)));
    EXPECT_TRUE(
        same_region(with, without, QRect(label.x + label.width, label.y, 10, label.height)));
    EXPECT_FALSE(same_region(with, without, QRect(label.x, label.y, label.width, label.height)));
}

TEST(FrameComposition, ALongScrollingTitleRunsToTheFrameEdgeAndNoFurther) {
    WindowFixture short_title;
    short_title.controls.set_content(Control::编辑框滚动标题, "W");
    WindowFixture long_title;
    long_title.controls.set_content(Control::编辑框滚动标题, Text(200, 'W'));
    const QImage before = short_title.frame();
    const QImage after = long_title.frame();
    // Left of its label the band is untouched; its last columns carry text.
    EXPECT_TRUE(same_region(before, after, QRect(0, 402, 121, 24)));
    EXPECT_FALSE(same_region(before, after, QRect(590, 402, 10, 24)));
}

TEST(FrameComposition, AShorterCaptionLeavesNoTraceOfTheLongerOne) {
    WindowFixture changed;
    changed.controls.set_content(Control::编辑框主标题, "一条很长很长很长很长很长很长的主标题新闻");
    changed.controls.set_content(Control::编辑框主标题, "短");
    changed.controls.set_content(Control::编辑框滚动标题, Text(120, 'M'));
    changed.controls.set_content(Control::编辑框滚动标题, "ok");
    WindowFixture direct;
    direct.controls.set_content(Control::编辑框主标题, "短");
    direct.controls.set_content(Control::编辑框滚动标题, "ok");
    EXPECT_EQ(changed.frame(), direct.frame());
}

TEST(FrameComposition, InsetAndItsTitleAppearOnlyWhenShown) {
    WindowFixture fixture;
    const QImage normal = fixture.frame();
    fixture.window->set_shown(Control::图片框图中图, true);
    fixture.window->set_shown(Control::透明标签图中图, true);
    const QImage with_inset = fixture.frame();
    const QRect inset(49, 72, 224, 160);
    EXPECT_FALSE(same_region(normal, with_inset, inset));
    EXPECT_TRUE(same_region(normal, with_inset, QRect(300, 0, 300, 357)));
}

TEST(FrameComposition, AnAnimatedBasePictureKeepsPlayingInTheFrame) {
    WindowFixture fixture;
    const std::vector<PixelColour> palette = {
        {255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};
    const ByteBlock gif = make_gif(8, 8, palette, {{0, 2}, {1, 2}});
    fixture.window->set_picture(Control::图片框主图, gif);
    ASSERT_TRUE(fixture.window->has_picture(Control::图片框主图));

    // Both frames reach the composed frame as the animation runs on the event loop.
    std::set<QRgb> seen;
    QElapsedTimer waited;
    waited.start();
    while (seen.size() < 2 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        seen.insert(fixture.frame().pixel(300, 180));
    }
    EXPECT_EQ(seen, (std::set<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255)}));

    // A still picture set over it stops the animation: the frame stays as it is.
    fixture.window->set_picture(Control::图片框主图, bmp_bytes(coordinate_picture(600, 360)));
    const QImage still = fixture.frame();
    QElapsedTimer later;
    later.start();
    while (later.elapsed() < 100) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(fixture.frame(), still);
}
