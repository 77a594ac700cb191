// The Windows frame as data: its band picture, decoded beside the window's making, is there for
// the first composition, inside the canvas, whatever thread decoded it; and its listener hears of
// real changes only, so start-up's writes of what is already shown compose nothing again.

#include "frame/windows/gdi_frame.h"

#include <gtest/gtest.h>

#include <functional>

#include "frame/frame_layout.h"
#include "support/row_name.h"

namespace {

constexpr Rgb kBackground{240, 240, 240};

TEST(GdiFrameBand, IsDecodedForItsPlaceInsideTheCanvas) {
    const GdiFrame frame(kBackground);
    const FramePictures pictures = frame.pictures();
    ASSERT_TRUE(pictures.band.has_value());
    const Geometry canvas = surface_rect_of(Control::画板1);
    const Geometry& band = pictures.band_rect;
    EXPECT_EQ(pictures.band->width, band.width);
    EXPECT_EQ(pictures.band->height, band.height);
    EXPECT_GT(band.width, 0);
    EXPECT_GE(band.x, canvas.x);
    EXPECT_GE(band.y, canvas.y);
    EXPECT_LE(band.x + band.width, canvas.x + canvas.width);
    EXPECT_LE(band.y + band.height, canvas.y + canvas.height);
}

struct ChangeRow {
    const char* name;
    std::function<void(GdiFrame&)> change;
    int notifications;
};

class GdiFrameChange : public ::testing::TestWithParam<ChangeRow> {};

TEST_P(GdiFrameChange, TellsTheListenerOfRealChangesOnly) {
    GdiFrame frame(kBackground);
    int told = 0;
    frame.on_changed([&told] { ++told; });
    GetParam().change(frame);
    EXPECT_EQ(told, GetParam().notifications);
}

const Control kWeekday = Control::透明标签星期;

INSTANTIATE_TEST_SUITE_P(
    Rows, GdiFrameChange,
    ::testing::Values(
        ChangeRow{"caption_as_it_is",
                  [](GdiFrame& f) { f.set_caption(kWeekday, Text(f.caption(kWeekday))); }, 0},
        ChangeRow{"new_caption", [](GdiFrame& f) { f.set_caption(kWeekday, "星期一"); }, 1},
        ChangeRow{"new_caption_then_the_same_again",
                  [](GdiFrame& f) {
                      f.set_caption(kWeekday, "星期一");
                      f.set_caption(kWeekday, "星期一");
                  },
                  1},
        ChangeRow{"shown_as_it_is", [](GdiFrame& f) { f.set_shown(kWeekday, f.shown(kWeekday)); },
                  0},
        ChangeRow{"hidden", [](GdiFrame& f) { f.set_shown(kWeekday, !f.shown(kWeekday)); }, 1},
        ChangeRow{"background_as_it_is", [](GdiFrame& f) { f.set_background(kBackground); }, 0},
        ChangeRow{"new_background",
                  [](GdiFrame& f) {
                      f.set_background(Rgb{0, 0, 0});
                  },
                  1},
        ChangeRow{"picture", [](GdiFrame& f) { f.set_picture(Control::图片框主图, std::nullopt); },
                  1}),
    RowName{});

}  // namespace
