// The decoders the Windows program shares with the Linux one, run under Wine on pictures the
// formats' own encoders made on the build machine
// (tests/pictures/windows/make_picture_fixtures.py): four quadrants, red, green, blue and a
// transparent one, must land where they belong in the box, the transparent one showing the
// background, whichever format and bit depth carried them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "pictures/windows/picture_pixels.h"
#include "support/row_name.h"

namespace {

constexpr std::uint32_t kBackground = 0x102030;
constexpr PictureSize kBox{16, 16};

// Where the build machine left the pictures, as Wine sees its root.
std::string fixture_path(const char* name) {
    return std::string("Z:") + ORVANEL_PICTURE_FIXTURES + "/" + name;
}

ByteBlock fixture(const char* name) {
    std::ifstream in(fixture_path(name), std::ios::binary);
    return ByteBlock(std::istreambuf_iterator<char>(in), {});
}

struct QuadrantCase {
    const char* name;
    const char* file;
    // The colour the fourth quadrant shows: the background where it is transparent.
    std::uint32_t fourth;
    // How far a lossy encoder may move a channel.
    int tolerance;
    friend void PrintTo(const QuadrantCase& row, std::ostream* out) { *out << row.name; }
};

int channel_distance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (const int shift : {0, 8, 16}) {
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    return worst;
}

void expect_quadrants(const Pixels& pixels, const QuadrantCase& row) {
    ASSERT_EQ(pixels.size(), kBox);
    struct Sample {
        int x;
        int y;
        std::uint32_t colour;
    };
    const Sample samples[] = {
        {4, 4, 0xFF0000}, {12, 4, 0x00FF00}, {4, 12, 0x0000FF}, {12, 12, row.fourth}};
    for (const Sample& sample : samples) {
        const std::uint32_t shown = pixels.row(sample.y)[sample.x];
        EXPECT_EQ(shown >> 24, 0xFFu) << "opaque at " << sample.x << "," << sample.y;
        EXPECT_LE(channel_distance(shown, sample.colour), row.tolerance)
            << std::hex << "0x" << shown << " at " << std::dec << sample.x << "," << sample.y
            << ", expected 0x" << std::hex << sample.colour;
    }
}

class SharedDecoderTest : public ::testing::TestWithParam<QuadrantCase> {};

TEST_P(SharedDecoderTest, ShowsEveryQuadrantWhereItBelongs) {
    const ByteBlock bytes = fixture(GetParam().file);
    ASSERT_FALSE(bytes.empty()) << "no fixture " << fixture_path(GetParam().file);
    const std::optional<Pixels> pixels = decode_picture_pixels(view_of(bytes), kBox, kBackground);
    ASSERT_TRUE(pixels) << "not decoded";
    expect_quadrants(*pixels, GetParam());
}

TEST_P(SharedDecoderTest, ShowsTheSameReadFromItsFile) {
    const std::optional<ReadableFile> file =
        ReadableFile::open(Text(fixture_path(GetParam().file)));
    ASSERT_TRUE(file);
    const std::optional<Pixels> pixels = decode_picture_file_pixels(*file, kBox, kBackground);
    ASSERT_TRUE(pixels) << "not decoded";
    expect_quadrants(*pixels, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SharedDecoderTest,
    ::testing::Values(QuadrantCase{"Png", "quadrants.png", kBackground, 0},
                      QuadrantCase{"Png16Bit", "quadrants16.png", kBackground, 0},
                      QuadrantCase{"WebpLossless", "quadrants_lossless.webp", kBackground, 0},
                      QuadrantCase{"WebpLossy", "quadrants_lossy.webp", kBackground, 24},
                      QuadrantCase{"Heic", "quadrants.heic", kBackground, 24},
                      QuadrantCase{"Heic10Bit", "opaque_10bit.heic", 0x000000, 24},
                      QuadrantCase{"Avif", "quadrants.avif", kBackground, 24},
                      QuadrantCase{"Avif10Bit", "opaque_10bit.avif", 0x000000, 24}),
    RowName());

}  // namespace
