// Lengths laid out at 96 DPI on screens of other densities: the same at 96, rounded as Windows
// rounds elsewhere, and controls that meet still meeting.

#include "platform/dpi_scale.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/row_name.h"

namespace {

struct LengthCase {
    const char* name;
    int dpi;
    std::vector<int> base;
    std::vector<int> scaled;
};

class ScaledLengths : public testing::TestWithParam<LengthCase> {};

TEST_P(ScaledLengths, AreTheScreensPixels) {
    const LengthCase& row = GetParam();
    const DpiScale scale(row.dpi);
    std::vector<int> scaled;
    for (const int length : row.base) {
        scaled.push_back(scale.pixels(length));
    }
    EXPECT_EQ(scaled, row.scaled);
}

INSTANTIATE_TEST_SUITE_P(
    Densities, ScaledLengths,
    testing::Values(
        // The window's client area, a frame edge, a font, a ring: each as it always was.
        LengthCase{"base_density_keeps_every_length",
                   96,
                   {0, 1, 2, 21, 433, 600, 1094, -3},
                   {0, 1, 2, 21, 433, 600, 1094, -3}},
        LengthCase{"one_and_a_half_rounds_halves_away_from_zero",
                   144,
                   {1, 2, 3, 16, 21, 433, 476, 1094},
                   {2, 3, 5, 24, 32, 650, 714, 1641}},
        LengthCase{"negative_lengths_mirror_positive_ones", 144, {-1, -3, -21}, {-2, -5, -32}},
        LengthCase{"one_and_a_quarter", 120, {1, 2, 4, 21, 1094}, {1, 3, 5, 26, 1368}},
        LengthCase{"double", 192, {1, 21, 1094}, {2, 42, 2188}},
        // GetDpiForWindow's answer for a window it does not know.
        LengthCase{"no_density_is_the_base_one", 0, {1, 21, 1094}, {1, 21, 1094}},
        LengthCase{"a_negative_density_is_the_base_one", -144, {1, 21}, {1, 21}}),
    RowName{});

// A control and the one beside it, a frame and its ring: their runs meet at every density, and a
// run's extent is its scaled end less its scaled start, not its extent scaled on its own.
TEST(DpiScaleRuns, ThatMeetAtTheBaseDensityMeetAtEveryDensity) {
    for (int dpi = 96; dpi <= 480; dpi += 24) {
        SCOPED_TRACE(dpi);
        const DpiScale scale(dpi);
        for (int start = 0; start < 40; ++start) {
            for (int extent = 1; extent < 40; ++extent) {
                const DpiScale::Run first = scale.run(start, extent);
                const DpiScale::Run next = scale.run(start + extent, 7);
                ASSERT_EQ(first.start + first.extent, next.start) << start << " + " << extent;
                ASSERT_EQ(first.start, scale.pixels(start));
            }
        }
    }
}

TEST(DpiScaleRuns, OfTheFrameAtOneAndAHalf) {
    // The main picture box's column and the frame's width, whose left edge falls on a half pixel.
    EXPECT_EQ(DpiScale(144).run(15, 600), (DpiScale::Run{23, 900}));
    EXPECT_EQ(DpiScale(96).run(15, 600), (DpiScale::Run{15, 600}));
}

}  // namespace
