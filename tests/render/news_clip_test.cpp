// A news clip's length and its ticker's course: one pass by default, the length asked for
// otherwise, the ticker starting again after it has left.

#include <gtest/gtest.h>

#include "clip_frame_pixels.h"
#include "frame/frame_compositor.h"
#include "pictures/qt_pixels.h"
#include "platform/codepage.h"
#include "render/news_clip.h"
#include "render/render_frame.h"
#include "support/app_fixture.h"
#include "support/gif_fixture.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace {

std::unique_ptr<FrameModel> news_with_ticker(const Text& ticker) {
    FrameRequest request;
    request.ticker = ticker;
    RenderedFrame rendered =
        render_frame(request, Rgb{236, 233, 216}, DateTime::from_parts(2026, 12, 12));
    return std::move(rendered).value();
}

// The frame with nothing in the ticker: what the clip shows before the ticker enters.
QImage without_ticker() {
    FrameRequest request;
    request.ticker = "";
    RenderedFrame rendered =
        render_frame(request, Rgb{236, 233, 216}, DateTime::from_parts(2026, 12, 12));
    rendered.value()->set_caption(Control::透明标签滚动标题, "");
    return compose_frame(*rendered.value());
}

TEST(NewsClip, LastsOnePassOfTheTickerFromEnteringToGone) {
    std::unique_ptr<FrameModel> frame = news_with_ticker("本台消息：今晚有雪，明天放晴");
    const int run = ticker_run(*frame);
    NewsClip clip(*frame, 0);
    EXPECT_EQ(clip.frame_count(), (run + kTickerPixelsPerFrame - 1) / kTickerPixelsPerFrame + 1);
    const QImage empty = without_ticker();
    EXPECT_TRUE(same_pixels(clip.frame(0), pixel_view_of(empty)));
    EXPECT_FALSE(same_pixels(clip.frame(clip.frame_count() / 2), pixel_view_of(empty)));
    EXPECT_TRUE(same_pixels(clip.frame(clip.frame_count() - 1), pixel_view_of(empty)));
}

TEST(NewsClip, TakesTheLengthAskedForAndRunsTheTickerAgain) {
    const std::unique_ptr<FrameModel> frame = news_with_ticker("短讯");
    const NewsClip one_pass(*frame, 0);
    NewsClip clip(*frame, 8);
    ASSERT_EQ(clip.frame_count(), 8 * kClipFramesPerSecond);
    ASSERT_LT(one_pass.frame_count(), clip.frame_count());
    const Pixels second_pass = kept(clip.frame(one_pass.frame_count() + 3));
    EXPECT_TRUE(same_pixels(second_pass.view(), clip.frame(3)));
}

TEST(NewsClip, WithAnEmptyTickerEditorRunsThePlaceholder) {
    const NewsClip clip(*news_with_ticker(""), 0);
    // The placeholder stands in an empty ticker editor, so the ticker still runs.
    EXPECT_GT(clip.frame_count(), kClipFramesPerSecond);
}

TEST(NewsClip, KeepsAnAnimatedBasePicturePlaying) {
    // Red for 200 ms, then blue for 200 ms, for ever.
    TempProgramDir directory;
    const std::filesystem::path gif = directory / "moving.gif";
    write_bytes(gif, make_gif(8, 8, {{255, 0, 0}, {0, 0, 255}}, {{0, 20}, {1, 20}}));
    FrameRequest request;
    request.picture = text_of(gif);
    RenderedFrame rendered =
        render_frame(request, Rgb{236, 233, 216}, DateTime::from_parts(2026, 12, 12));
    ASSERT_TRUE(rendered.ok()) << utf8_from_text(rendered.failure().detail);
    NewsClip clip(*rendered.value(), 2);

    const auto in_picture = [&clip](int index) { return clip.frame(index).row(150)[300]; };
    const int frames_in_200_ms = kClipFramesPerSecond / 5;
    EXPECT_EQ(in_picture(0), qRgb(255, 0, 0));
    EXPECT_EQ(in_picture(frames_in_200_ms - 1), qRgb(255, 0, 0));
    EXPECT_EQ(in_picture(frames_in_200_ms), qRgb(0, 0, 255));
    EXPECT_EQ(in_picture(2 * frames_in_200_ms), qRgb(255, 0, 0));
    // Asked again from the start, it plays the same.
    EXPECT_EQ(in_picture(frames_in_200_ms + 1), qRgb(0, 0, 255));
}

}  // namespace
