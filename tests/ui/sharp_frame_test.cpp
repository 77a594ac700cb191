// On a screen that scales by 2 the frame on screen has the screen's pixels: captions drawn at
// that scale and a dropped picture decoded for the larger box, while "保存" keeps writing the
// frame's own 600 × 433 pixels, the same as on a screen that does not scale.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <vector>

#include "frame/frame_compositor.h"
#include "frame/frame_layout.h"
#include "support/app_fixture.h"
#include "ui/frame_view.h"

namespace {

constexpr int kScale = 2;

// The real window, shown, on the doubled screen.
struct ScaledApp : AppFixture {
    ScaledApp() {
        seed_library();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            throw std::runtime_error("the window was never shown");
        }
    }
    // The frame as the screen shows it: its device pixels, the rows of the main picture above
    // the frame left out.
    QImage frame_on_screen() const {
        const QImage view = window->frame_view()->grab().toImage();
        return view.copy(0, kMainPictureRowsAboveFrame * kScale, view.width(),
                         view.height() - kMainPictureRowsAboveFrame * kScale);
    }
    void set_headline(const QString& text) {
        qobject_cast<QLineEdit*>(window->widget_of(Control::编辑框主标题))->setText(text);
    }
};

QRect frame_rect_of(Control control) {
    const Geometry box = surface_rect_of(control);
    return QRect(box.x, box.y - kMainPictureRowsAboveFrame, box.width, box.height);
}

QRect scaled(const QRect& rect, int scale) {
    return QRect(rect.topLeft() * scale, rect.size() * scale);
}

// How the picture's edges lie: how steep its steps between horizontal neighbours are (of the
// grey differences that are not 0, the one 90 % of them stay under), and the share of them that
// lie between an odd and an even pixel. Anti-aliased text drawn for the pixels it lands on steps
// from ink to background within a pixel or two, at every pixel; text drawn for half the pixels
// and doubled has its steps only every second pixel, and smoothed it has gentler steps.
struct Edges {
    int steepness = 0;
    double odd_share = 0;
};

Edges edges_of(const QImage& image) {
    std::vector<int> steps;
    int odd = 0;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 1; x < grey.width(); ++x) {
            if (const int step = std::abs(row[x] - row[x - 1]); step != 0) {
                steps.push_back(step);
                odd += x % 2;
            }
        }
    }
    if (steps.empty()) {
        return {};
    }
    const double share = static_cast<double>(odd) / static_cast<double>(steps.size());
    const auto at = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 9 / 10);
    std::nth_element(steps.begin(), at, steps.end());
    return {*at, share};
}

// The mean grey difference between horizontal neighbours: near 255 for one-pixel checks, near 0
// for their average.
double mean_step(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 1; x < grey.width(); ++x) {
            sum += std::abs(row[x] - row[x - 1]);
        }
    }
    return sum / (grey.height() * (grey.width() - 1.0));
}

// One-pixel black and white checks: they survive only where the picture is drawn pixel for
// pixel, and average to grey in a box of half their size.
QImage checks(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            row[x] = (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    return image;
}

TEST(ScaledScreen, ShowsTheFrameInTheScreensPixels) {
    ScaledApp app;
    const QImage shown = app.frame_on_screen();
    EXPECT_EQ(shown.size(), QSize(kFrameWidth * kScale, kFrameHeight * kScale));
}

TEST(ScaledScreen, DrawsCaptionsAsSharpAsAtScaleOne) {
    ScaledApp app;
    app.set_headline(QStringLiteral("Sharp news 清晰的新闻"));
    const QRect headline = frame_rect_of(Control::透明标签主标题);
    const Edges at_scale_one = edges_of(compose_frame(app.frame).copy(headline));
    const Edges on_screen = edges_of(app.frame_on_screen().copy(scaled(headline, kScale)));
    ASSERT_GT(at_scale_one.steepness, 100);
    EXPECT_GE(on_screen.steepness, at_scale_one.steepness * 8 / 10);
    EXPECT_GT(on_screen.odd_share, 0.3);
}

TEST(ScaledScreen, ShowsADroppedPictureDecodedForTheLargerBoxButSavesTheFramesOwnPixels) {
    ScaledApp app;
    const Geometry box = surface_rect_of(Control::图片框主图);
    const auto file = app.directory.path() / "checks.png";
    ASSERT_TRUE(checks(QSize(box.width * kScale, box.height * kScale)).save(file.c_str()));
    app.drop({file});

    const QRect main_picture = frame_rect_of(Control::图片框主图);
    EXPECT_GT(mean_step(app.frame_on_screen().copy(scaled(main_picture, kScale))), 200);

    app.press(Control::按钮2);
    const auto saved = names_in(app.save_folder());
    ASSERT_EQ(saved.size(), 1U);
    const QImage written((app.save_folder() / saved.front()).c_str());
    ASSERT_EQ(written.size(), QSize(kFrameWidth, kFrameHeight));
    EXPECT_LT(mean_step(written.copy(main_picture)), 10);
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), compose_frame(app.frame));
}

}  // namespace
