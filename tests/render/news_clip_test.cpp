// A news clip's length and its ticker's course, on each system's frame: one pass by default,
// ending as the ticker has left; the length asked for otherwise, the ticker starting again after
// it has left; and animated pictures playing on.

#include <gtest/gtest.h>

#include "clip_frame_pixels.h"
#include "platform/codepage.h"
#include "render/clip_timing.h"
#include "render/render_frame.h"
#include "support/gif_fixture.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace {

const DateTime kNow = DateTime::from_parts(2026, 12, 12);

std::unique_ptr<MadeFrame> news_with_ticker(const Text& ticker) {
    FrameRequest request;
    request.ticker = ticker;
    return render_frame(request, Rgb{236, 233, 216}, kNow).value();
}

std::unique_ptr<ClipFrames> clip_of(const MadeFrame& frame, double seconds) {
    std::unique_ptr<ClipFrames> clip = news_clip_of(frame, seconds);
    EXPECT_NE(clip, nullptr);
    return clip;
}

// The frame with nothing in the ticker: what the clip shows before the ticker enters.
Pixels without_ticker() {
    const std::unique_ptr<MadeFrame> frame = news_with_ticker("");
    frame->set_caption(Control::透明标签滚动标题, "");
    return kept(clip_of(*frame, 0)->frame(0));
}

TEST(NewsClip, LastsOnePassOfTheTickerFromEnteringToGone) {
    const std::unique_ptr<ClipFrames> clip =
        clip_of(*news_with_ticker("本台消息：今晚有雪，明天放晴"), 0);
    const int last = clip->frame_count() - 1;
    ASSERT_GT(last, kClipFramesPerSecond);
    const Pixels empty = without_ticker();
    EXPECT_TRUE(same_pixels(clip->frame(0), empty.view()));
    EXPECT_FALSE(same_pixels(clip->frame(last / 2), empty.view()));
    // It ends as the ticker's end has left, not a frame later.
    EXPECT_FALSE(same_pixels(clip->frame(last - 1), empty.view()));
    EXPECT_TRUE(same_pixels(clip->frame(last), empty.view()));
}

TEST(NewsClip, TakesTheLengthAskedForAndRunsTheTickerAgain) {
    const std::unique_ptr<MadeFrame> frame = news_with_ticker("短讯");
    const int one_pass = clip_of(*frame, 0)->frame_count();
    const std::unique_ptr<ClipFrames> clip = clip_of(*frame, 8);
    ASSERT_EQ(clip->frame_count(), 8 * kClipFramesPerSecond);
    ASSERT_LT(one_pass, clip->frame_count());
    const Pixels second_pass = kept(clip->frame(one_pass + 3));
    EXPECT_TRUE(same_pixels(second_pass.view(), clip->frame(3)));
}

TEST(NewsClip, WithAnEmptyTickerEditorRunsThePlaceholder) {
    // The placeholder stands in an empty ticker editor, so the ticker still runs.
    EXPECT_GT(clip_of(*news_with_ticker(""), 0)->frame_count(), kClipFramesPerSecond);
}

TEST(NewsClip, KeepsAnAnimatedBasePicturePlaying) {
    // Red for 200 ms, then blue for 200 ms, for ever.
    TempProgramDir directory;
    const std::filesystem::path gif = directory / "moving.gif";
    write_bytes(gif, make_gif(8, 8, {{255, 0, 0}, {0, 0, 255}}, {{0, 20}, {1, 20}}));
    FrameRequest request;
    request.picture = directory.text() + "/moving.gif";
    RenderedFrame rendered = render_frame(request, Rgb{236, 233, 216}, kNow);
    ASSERT_TRUE(rendered.ok()) << utf8_from_text(rendered.failure().detail);
    const std::unique_ptr<ClipFrames> clip = clip_of(*rendered.value(), 2);

    const auto in_picture = [&clip](int index) { return clip->frame(index).row(150)[300]; };
    const int frames_in_200_ms = kClipFramesPerSecond / 5;
    constexpr std::uint32_t kRed = 0xFFFF0000;
    constexpr std::uint32_t kBlue = 0xFF0000FF;
    EXPECT_EQ(in_picture(0), kRed);
    EXPECT_EQ(in_picture(frames_in_200_ms - 1), kRed);
    EXPECT_EQ(in_picture(frames_in_200_ms), kBlue);
    EXPECT_EQ(in_picture(2 * frames_in_200_ms), kRed);
    // Asked again from the start, it plays the same.
    EXPECT_EQ(in_picture(frames_in_200_ms + 1), kBlue);
}

}  // namespace
