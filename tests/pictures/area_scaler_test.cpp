#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pictures/area_scaler.h"
#include "support/row_name.h"

namespace {

using Pixels = std::vector<std::uint32_t>;  // 0xffRRGGBB

constexpr std::uint32_t grey(std::uint32_t v) {
    return 0xff000000u | v << 16 | v << 8 | v;
}

// Scales a source given as 0xRRGGBB pixels, row by row as the decoder feeds it.
Pixels scale(int sw, int sh, const Pixels& source, int tw, int th) {
    Pixels target(static_cast<std::size_t>(tw * th), 0);
    AreaScaler scaler(sw, sh, tw, th, reinterpret_cast<std::uint8_t*>(target.data()),
                      static_cast<std::size_t>(tw) * 4);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(sw) * 3);
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            const std::uint32_t p = source[static_cast<std::size_t>(y * sw + x)];
            row[x * 3] = static_cast<std::uint8_t>(p >> 16);
            row[x * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
            row[x * 3 + 2] = static_cast<std::uint8_t>(p);
        }
        EXPECT_FALSE(scaler.complete());
        scaler.push_row(row.data());
    }
    EXPECT_TRUE(scaler.complete());
    return target;
}

struct ScaleCase {
    const char* name;
    int sw, sh;
    Pixels source;
    int tw, th;
    Pixels expected;
    friend void PrintTo(const ScaleCase& row, std::ostream* out) { *out << row.name; }
};

class AreaScalerTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AreaScalerTest, EachTargetPixelIsTheMeanOfTheAreaItCovers) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(scale(c.sw, c.sh, c.source, c.tw, c.th), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AreaScalerTest,
    ::testing::Values(
        // Channels averaged separately and rounded to nearest: (266, 277, 288) / 4.
        ScaleCase{
            "TwoByTwoToOne", 2, 2, {0x000000, 0xFFFFFF, 0x0A141E, 0x010203}, 1, 1, {0xff434548}},
        ScaleCase{
            "SameSizeIsUnchanged", 2, 1, {0x123456, 0xABCDEF}, 2, 1, {0xff123456, 0xffABCDEF}},
        // The middle source pixel is split between both targets by a third and two thirds.
        ScaleCase{
            "ThreeToTwoAcross", 3, 1, {grey(0), grey(90), grey(180)}, 2, 1, {grey(30), grey(150)}},
        ScaleCase{
            "ThreeToTwoDown", 1, 3, {grey(0), grey(90), grey(180)}, 1, 2, {grey(30), grey(150)}},
        ScaleCase{
            "TwoToThreeAcross", 2, 1, {grey(0), grey(100)}, 3, 1, {grey(0), grey(50), grey(100)}},
        ScaleCase{"OneToThreeDown", 1, 1, {grey(77)}, 1, 3, {grey(77), grey(77), grey(77)}},
        ScaleCase{"HalfRoundsUp", 2, 1, {grey(0), grey(1)}, 1, 1, {grey(1)}}),
    RowName());

TEST(AreaScaler, WideWhiteRowsStayWhiteWithoutOverflow) {
    const int sw = 65536;
    const Pixels white(static_cast<std::size_t>(sw) * 3, 0xFFFFFF);
    EXPECT_EQ(scale(sw, 3, white, 7, 2), Pixels(14, 0xffFFFFFF));
}

TEST(AreaScaler, WritesOnlyItsRowsAndIgnoresSurplusInput) {
    // Target rows 3 pixels wide in a 5-pixel stride: the two pixels past each row stay as they
    // were.
    Pixels target(10, 0xDEADBEEF);
    AreaScaler scaler(3, 2, 3, 2, reinterpret_cast<std::uint8_t*>(target.data()), 20);
    const std::uint8_t row[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 4; ++i) {
        scaler.push_row(row);
    }
    EXPECT_EQ(target, (Pixels{0xff010203, 0xff040506, 0xff070809, 0xDEADBEEF, 0xDEADBEEF,
                              0xff010203, 0xff040506, 0xff070809, 0xDEADBEEF, 0xDEADBEEF}));
}

TEST(AreaScaler, PremultipliedRowsAverageAllFourChannels) {
    // A clear pixel and a solid one: the colour halves with the alpha, so drawn over a
    // background it shows half the solid colour, not a darker one. Then two translucent pixels,
    // whose halves round up.
    Pixels target(2, 0);
    AreaScaler scaler(2, 2, 1, 2, reinterpret_cast<std::uint8_t*>(target.data()), 4,
                      AreaScaler::Layout::premultiplied_rgba);
    const std::uint8_t clear_and_solid[8] = {0, 0, 0, 0, 200, 100, 50, 255};
    const std::uint8_t translucent[8] = {10, 20, 30, 40, 11, 21, 31, 41};
    scaler.push_row(clear_and_solid);
    EXPECT_FALSE(scaler.complete());
    scaler.push_row(translucent);
    EXPECT_TRUE(scaler.complete());
    EXPECT_EQ(target, (Pixels{0x80643219, 0x290B151F}));
}

}  // namespace

// Bands of one picture, scaled by scalers of their own and joined, give what one scaler gives
// for the whole: a target row they share gets the sums of all of them.
struct BandCase {
    const char* name;
    int sw, sh;
    int tw, th;
    std::vector<int> cuts;  // each band but the first starts at one
    friend void PrintTo(const BandCase& row, std::ostream* out) { *out << row.name; }
};

class AreaScalerBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(AreaScalerBandTest, JoinedBandsEqualTheWholePicture) {
    const BandCase& c = GetParam();
    Pixels source(static_cast<std::size_t>(c.sw * c.sh));
    for (std::size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
    const Pixels whole = scale(c.sw, c.sh, source, c.tw, c.th);

    Pixels target(static_cast<std::size_t>(c.tw * c.th), 0);
    const auto band = [&](int first, int end) {
        return AreaScaler(c.sw, c.sh, c.tw, c.th, reinterpret_cast<std::uint8_t*>(target.data()),
                          static_cast<std::size_t>(c.tw) * 4, AreaScaler::Layout::rgb,
                          {first, end});
    };
    std::vector<int> edges = {0};
    edges.insert(edges.end(), c.cuts.begin(), c.cuts.end());
    edges.push_back(c.sh);
    std::vector<AreaScaler> scalers;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        scalers.push_back(band(edges[i], edges[i + 1]));
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(c.sw) * 3);
    // The lowest band first, as the thread that decodes it may finish first.
    for (std::size_t i = scalers.size(); i-- > 0;) {
        for (int r = edges[i]; r < edges[i + 1]; ++r) {
            for (int x = 0; x < c.sw; ++x) {
                const std::uint32_t p = source[static_cast<std::size_t>(r * c.sw + x)];
                row[x * 3] = static_cast<std::uint8_t>(p >> 16);
                row[x * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
                row[x * 3 + 2] = static_cast<std::uint8_t>(p);
            }
            scalers[i].push_row(row.data());
        }
    }
    std::vector<AreaScaler*> bands;
    for (AreaScaler& scaler : scalers) {
        bands.push_back(&scaler);
    }
    EXPECT_TRUE(scalers.size() == 2 ? AreaScaler::join_bands(scalers[0], scalers[1])
                                    : AreaScaler::join_bands(bands));
    EXPECT_EQ(target, whole);
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaScalerBandTest,
                         ::testing::Values(BandCase{"CutOnATargetRowBoundary", 5, 8, 3, 4, {4}},
                                           BandCase{"CutInsideATargetRow", 5, 9, 3, 4, {5}},
                                           BandCase{"CutAfterTheFirstRow", 4, 7, 2, 3, {1}},
                                           BandCase{"CutBeforeTheLastRow", 4, 7, 2, 3, {6}},
                                           BandCase{"EnlargedAcrossTheCut", 3, 3, 4, 8, {2}},
                                           BandCase{"OneTargetRowSharedByAll", 3, 6, 2, 1, {3}},
                                           // Rows of tiles: the middle bands end inside a
                                           // target row, on its edge, or lie inside one.
                                           BandCase{"ThreeBandsCutInsideRows", 5, 12, 3, 5, {4, 9}},
                                           BandCase{"FourBandsOneOnAnEdge", 4, 12, 2, 3, {3, 4, 8}},
                                           BandCase{
                                               "MiddleBandInsideOneTargetRow", 3, 9, 2, 2, {2, 3}},
                                           BandCase{"ThreeBandsInOneTargetRow", 3, 9, 2, 1, {3, 6}},
                                           BandCase{"EnlargedAcrossTwoCuts", 3, 3, 4, 9, {1, 2}}),
                         RowName());

TEST(AreaScaler, BandsThatDoNotAdjoinOrAreUnfinishedAreNotJoined) {
    Pixels target(4, 0);
    const auto band = [&](int first, int end) {
        return AreaScaler(1, 4, 1, 4, reinterpret_cast<std::uint8_t*>(target.data()), 4,
                          AreaScaler::Layout::rgb, {first, end});
    };
    const std::uint8_t pixel[3] = {1, 2, 3};
    AreaScaler upper = band(0, 2);
    AreaScaler lower = band(3, 4);
    upper.push_row(pixel);
    upper.push_row(pixel);
    lower.push_row(pixel);
    EXPECT_FALSE(AreaScaler::join_bands(upper, lower));  // row 2 belongs to neither
    AreaScaler unfinished = band(2, 4);
    unfinished.push_row(pixel);
    EXPECT_FALSE(AreaScaler::join_bands(upper, unfinished));
}
