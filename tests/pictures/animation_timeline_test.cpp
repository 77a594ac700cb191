// Animations followed through time for clips: which frame shows when, with the durations,
// passes and colour the window's player shows, from the pictures' own replay.

#include "pictures/animation/animation_timeline.h"

#include <gtest/gtest.h>

#include "pictures/picture_decoder.h"
#include "pictures/qt_pixels.h"
#include "support/gif_fixture.h"
#include "support/icc_fixture.h"
#include "support/row_name.h"
#include "support/webp_fixture.h"

namespace {

const std::vector<PixelColour> kPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
constexpr QSize kBox(30, 20);

QRgb colour_at(AnimationTimeline& timeline, std::int64_t ms) {
    const Pixels* shown = timeline.at(ms);
    if (shown == nullptr) {
        ADD_FAILURE() << "nothing shown at " << ms << " ms";
        return 0;
    }
    EXPECT_EQ(shown->size(), picture_size_of(kBox)) << ms << " ms";
    return shown->row(10)[15];
}

std::unique_ptr<AnimationTimeline> timeline_of(const ByteBlock& picture) {
    const std::unique_ptr<ShownPicture> shown = show_picture(view_of(picture), kBox);
    EXPECT_NE(shown, nullptr);
    std::unique_ptr<FrameSequence> frames = shown == nullptr ? nullptr : shown->replay();
    EXPECT_NE(frames, nullptr);
    return frames == nullptr ? nullptr : std::make_unique<AnimationTimeline>(std::move(frames));
}

struct MomentCase {
    const char* name;
    bool plays_once;
    std::int64_t ms;
    QRgb expected;
    friend void PrintTo(const MomentCase& row, std::ostream* out) { *out << row.name; }
};

class TimelineMoment : public ::testing::TestWithParam<MomentCase> {};

// Red 50 ms, green 100 ms, blue 50 ms: a pass is 200 ms.
TEST_P(TimelineMoment, ShowsTheFrameOfThatMoment) {
    const MomentCase& row = GetParam();
    const auto timeline =
        timeline_of(make_gif(8, 8, kPalette, {{0, 5}, {1, 10}, {2, 5}}, row.plays_once));
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(colour_at(*timeline, row.ms), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Gif, TimelineMoment,
    ::testing::Values(MomentCase{"Start", false, 0, qRgb(255, 0, 0)},
                      MomentCase{"LastMomentOfFirstFrame", false, 49, qRgb(255, 0, 0)},
                      MomentCase{"SecondFrameStarts", false, 50, qRgb(0, 255, 0)},
                      MomentCase{"ThirdFrame", false, 150, qRgb(0, 0, 255)},
                      MomentCase{"SecondPass", false, 200, qRgb(255, 0, 0)},
                      MomentCase{"ManyPassesLater", false, 10 * 200 + 60, qRgb(0, 255, 0)},
                      MomentCase{"PlayedOnceKeepsItsLastFrame", true, 260, qRgb(0, 0, 255)},
                      MomentCase{"PlayedOnceLongAfter", true, 10 * 200 + 60, qRgb(0, 0, 255)}),
    RowName());

TEST(AnimationTimeline, GoesBackByStartingAgain) {
    const auto timeline = timeline_of(make_gif(8, 8, kPalette, {{0, 5}, {1, 10}, {2, 5}}));
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(colour_at(*timeline, 170), qRgb(0, 0, 255));
    EXPECT_EQ(colour_at(*timeline, 60), qRgb(0, 255, 0));
    EXPECT_EQ(colour_at(*timeline, 10), qRgb(255, 0, 0));
}

TEST(AnimationTimeline, ShowsTooShortFramesAsLongAsThePlayerDoes) {
    // A GIF delay of 0 is shown for 100 ms, as web browsers and the window's player show it.
    const auto timeline = timeline_of(make_gif(8, 8, kPalette, {{0, 0}, {1, 0}}));
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(colour_at(*timeline, 99), qRgb(255, 0, 0));
    EXPECT_EQ(colour_at(*timeline, 100), qRgb(0, 255, 0));
}

QImage filled(QRgb colour) {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

struct ReplayCase {
    const char* name;
    std::function<ByteBlock()> make;
    friend void PrintTo(const ReplayCase& row, std::ostream* out) { *out << row.name; }
};

class Replay : public ::testing::TestWithParam<ReplayCase> {};

// The replay is what the box shows, scaled and colour converted the same way.
TEST_P(Replay, StartsWithTheFrameTheBoxShowsFirst) {
    const ByteBlock picture = GetParam().make();
    const std::unique_ptr<ShownPicture> shown = show_picture(view_of(picture), kBox);
    ASSERT_NE(shown, nullptr);
    const std::unique_ptr<FrameSequence> replay = shown->replay();
    ASSERT_NE(replay, nullptr);
    const std::optional<AnimationFrame> first = replay->next();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(qimage_view_of(first->pixels), shown->frame());
}

INSTANTIATE_TEST_SUITE_P(
    Animations, Replay,
    ::testing::Values(ReplayCase{"Gif",
                                 [] {
                                     return make_gif(8, 8, kPalette, {{2, 5}, {1, 5}});
                                 }},
                      ReplayCase{"WebpWithDisplayP3Profile",
                                 [] {
                                     const ByteBlock webp =
                                         img2webp({{filled(qRgb(200, 40, 30)), 100},
                                                   {filled(qRgb(30, 40, 200)), 100}},
                                                  0, {"-lossless"});
                                     return with_webp_icc_profile(
                                         view_of(webp),
                                         view_of(icc_profile(TestProfile::display_p3)));
                                 }}),
    RowName());

TEST(Replay, IsNothingForAStillPicture) {
    const ByteBlock still = make_gif(8, 8, kPalette, {{2, 0}});
    const std::unique_ptr<ShownPicture> shown = show_picture(view_of(still), kBox);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->replay(), nullptr);
}

}  // namespace
