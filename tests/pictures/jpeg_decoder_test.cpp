/*
 * Checks the Qt-side decoder, the size picker and the Exif reader. decode_jpeg_for_box must return
 * an RGB32 QImage exactly the size of the box, upright per its Exif orientation, with grey
 * expanded to RGB and thin lines averaged. It must give a null image for empty or oversized boxes,
 * memory-hungry headers, files with hundreds of scans, or garbage. choose_jpeg_scale is checked
 * against a table of picture and box sizes. exif_orientation must return 1 for any malformed APP1
 * block.
 */
#include <gtest/gtest.h>

#include <random>

#include "pictures/jpeg/exif_orientation.h"
#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/jpeg/jpeg_decoder_internal.h"
#include "support/jpeg_fixture.h"
#include "support/row_name.h"

namespace {

// JPEG is lossy and chroma is subsampled: colours are compared with room for that.
void expect_near(QRgb actual, PixelColour expected, const char* where) {
    // Names the corner in the failure output, since the three channel checks alone do not say
    // which corner failed.
    SCOPED_TRACE(where);
    EXPECT_NEAR(qRed(actual), expected.r, 12);
    EXPECT_NEAR(qGreen(actual), expected.g, 12);
    EXPECT_NEAR(qBlue(actual), expected.b, 12);
}

constexpr PixelColour kRed{255, 0, 0};
constexpr PixelColour kGreen{0, 255, 0};
constexpr PixelColour kBlue{0, 0, 255};
constexpr PixelColour kWhite{255, 255, 255};

// The fixture is copied, and the lambda reads that copy's width and height while make_jpeg runs.
ByteBlock quadrant_jpeg(JpegFixture fixture) {
    return make_jpeg(fixture, [&](int x, int y) {
        return quadrant_colour(x, y, fixture.width, fixture.height);
    });
}

// Colours a quarter of the box in from each corner, away from the blurred borders.
struct Corners {
    PixelColour top_left, top_right, bottom_left, bottom_right;
};

void expect_corners(const QImage& image, const Corners& expected) {
    // A quarter in from each side: a 40 by 30 box is sampled at (10, 7), (30, 7), (10, 22) and
    // (30, 22).
    const int left = image.width() / 4;
    const int right = image.width() * 3 / 4;
    const int top = image.height() / 4;
    const int bottom = image.height() * 3 / 4;
    expect_near(image.pixel(left, top), expected.top_left, "top left");
    expect_near(image.pixel(right, top), expected.top_right, "top right");
    expect_near(image.pixel(left, bottom), expected.bottom_left, "bottom left");
    expect_near(image.pixel(right, bottom), expected.bottom_right, "bottom right");
}

struct DecodeCase {
    const char* name;
    JpegFixture fixture;
    QSize box;
    Corners corners;
    friend void PrintTo(const DecodeCase& row, std::ostream* out) { *out << row.name; }
};

class JpegDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(JpegDecodeTest, FillsTheBoxExactlyWithThePictureUpright) {
    const DecodeCase& c = GetParam();
    const ByteBlock jpeg = quadrant_jpeg(c.fixture);
    const QImage image = decode_jpeg_for_box(view_of(jpeg), c.box);
    ASSERT_FALSE(image.isNull());
    // The image must be exactly the box's size, even for a 100 by 20 box that is out of the
    // picture's aspect.
    EXPECT_EQ(image.size(), c.box);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    expect_corners(image, c.corners);
}

constexpr Corners kUpright{kRed, kGreen, kBlue, kWhite};
// Turned a quarter clockwise, the stored top-left corner lands top right.
constexpr Corners kTurnedClockwise{kBlue, kRed, kWhite, kGreen};
// Turned a quarter counter-clockwise, the stored top-right green lands top left and the stored
// bottom-left blue lands bottom right.
constexpr Corners kTurnedCounterClockwise{kGreen, kWhite, kRed, kBlue};

INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegDecodeTest,
    ::testing::Values(
        DecodeCase{"BaselineShrunk", {256, 192}, {40, 30}, kUpright},
        DecodeCase{"BaselineStretchedOutOfAspect", {256, 192}, {100, 20}, kUpright},
        DecodeCase{"BaselineEnlarged", {64, 32}, {200, 150}, kUpright},
        DecodeCase{"Progressive", {256, 192, JpegKind::progressive}, {64, 48}, kUpright},
        DecodeCase{"CmykFromAdobe", {256, 192, JpegKind::cmyk_adobe}, {64, 48}, kUpright},
        DecodeCase{"CmykPlain", {256, 192, JpegKind::cmyk_plain}, {64, 48}, kUpright},
        DecodeCase{"ExifUpright", {256, 192, JpegKind::baseline, 95, 1}, {64, 48}, kUpright},
        DecodeCase{"ExifTurn180",
                   {256, 192, JpegKind::baseline, 95, 3},
                   {64, 48},
                   {kWhite, kBlue, kGreen, kRed}},
        DecodeCase{"ExifMirrored",
                   {256, 192, JpegKind::baseline, 95, 2},
                   {64, 48},
                   {kGreen, kRed, kWhite, kBlue}},
        DecodeCase{
            "ExifClockwise", {256, 192, JpegKind::baseline, 95, 6}, {48, 64}, kTurnedClockwise},
        DecodeCase{"ExifClockwiseBigEndian",
                   {256, 192, JpegKind::baseline, 95, 6, true},
                   {48, 64},
                   kTurnedClockwise},
        // The box keeps the caller's shape even when the turned picture does not have it.
        DecodeCase{"ExifClockwiseIntoWideBox",
                   {256, 192, JpegKind::baseline, 95, 6},
                   {90, 30},
                   kTurnedClockwise},
        DecodeCase{"ExifCounterClockwise",
                   {256, 192, JpegKind::baseline, 95, 8},
                   {48, 64},
                   kTurnedCounterClockwise},
        DecodeCase{"ExifCounterClockwiseProgressive",
                   {256, 192, JpegKind::progressive, 95, 8},
                   {30, 40},
                   kTurnedCounterClockwise},
        DecodeCase{"ExifTransposed",
                   {256, 192, JpegKind::baseline, 95, 5},
                   {48, 64},
                   {kRed, kBlue, kGreen, kWhite}},
        DecodeCase{"ExifTransversed",
                   {256, 192, JpegKind::baseline, 95, 7},
                   {48, 64},
                   {kWhite, kGreen, kBlue, kRed}}),
    RowName());

// A grey-kind fixture is filled through the red channel; the decoded pixels must carry that level
// in all three channels. Columns left of 32 are 40 and the rest are 200, so box pixels 3 and 12 of
// 16 fall well inside each half.
TEST(JpegDecode, GreyPicturesComeOutGrey) {
    const ByteBlock jpeg = make_jpeg({64, 64, JpegKind::grey}, [](int x, int) {
        return PixelColour{std::uint8_t(x < 32 ? 40 : 200), 0, 0};
    });
    const QImage image = decode_jpeg_for_box(view_of(jpeg), {16, 8});
    ASSERT_EQ(image.size(), QSize(16, 8));
    expect_near(image.pixel(3, 4), {40, 40, 40}, "left");
    expect_near(image.pixel(12, 4), {200, 200, 200}, "right");
}

TEST(JpegDecode, SharpEdgeIsAveragedNotSampled) {
    // Black and white columns one pixel wide: any sampling scaler shows black or white, area
    // averaging shows the mean.
    const ByteBlock jpeg = make_jpeg({128, 64, JpegKind::grey, 100}, [](int x, int) {
        return PixelColour{std::uint8_t(x % 2 ? 255 : 0), 0, 0};
    });
    const QImage image = decode_jpeg_for_box(view_of(jpeg), {10, 10});
    ASSERT_FALSE(image.isNull());
    // Averaging 0 and 255 gives about 127.5; the tolerance of 6 allows for the decode and the
    // scaling, but still rules out pure black or white.
    EXPECT_NEAR(qGray(image.pixel(5, 5)), 128, 6);
}

struct ScaleCase {
    const char* name;
    PictureSize image;
    PictureSize box;
    int m;
    friend void PrintTo(const ScaleCase& row, std::ostream* out) { *out << row.name; }
};

class JpegScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(JpegScaleTest, SmallestScaleThatCoversTheBox) {
    // The expected values read as eighths of full size with sides rounded up, capped at 16. For
    // 1024 by 768 into 600 by 360, 1024 × 4/8 = 512 falls short and 5/8 gives 640, so 5. At 200 by
    // 100, even 16 gives only 400 by 200, yet 16 is still expected.
    EXPECT_EQ(choose_jpeg_scale(GetParam().image, GetParam().box), GetParam().m);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JpegScaleTest,
    ::testing::Values(ScaleCase{"Photo24MpToFrame", {6000, 4000}, {600, 360}, 1},
                      ScaleCase{"PortraitPhotoToTurnedFrame", {4000, 6000}, {360, 600}, 1},
                      ScaleCase{"OnePixelTooWideForEighth", {6000, 4000}, {751, 360}, 2},
                      ScaleCase{"RoundedUpSidesCover", {601, 361}, {76, 46}, 1},
                      ScaleCase{"WidthDecides", {1024, 768}, {600, 360}, 5},
                      ScaleCase{"HeightDecides", {800, 400}, {100, 360}, 8},
                      ScaleCase{"ExactFit", {600, 360}, {600, 360}, 8},
                      ScaleCase{"DoubleInTheDctDomain", {300, 180}, {600, 360}, 16},
                      ScaleCase{"EvenDoubleIsTooSmall", {200, 100}, {600, 360}, 16},
                      ScaleCase{"OnePixel", {1, 1}, {1, 1}, 1}),
    RowName());

struct RefusedCase {
    const char* name;
    JpegKind kind;
    int width, height;
    friend void PrintTo(const RefusedCase& row, std::ostream* out) { *out << row.name; }
};

class JpegRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(JpegRefusedTest, HeadersNeedingUnreasonableMemoryAreRefused) {
    // Only the header's size is patched to the row's sizes; the data stays 16 by 16, so the
    // refusal must come before the data is read.
    ByteBlock jpeg = quadrant_jpeg({16, 16, GetParam().kind});
    patch_jpeg_size(jpeg, GetParam().width, GetParam().height);
    EXPECT_TRUE(decode_jpeg_for_box(view_of(jpeg), {600, 360}).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, JpegRefusedTest,
    ::testing::Values(RefusedCase{"Baseline60000Square", JpegKind::baseline, 60000, 60000},
                      RefusedCase{"Progressive60000Square", JpegKind::progressive, 60000, 60000},
                      // Few enough pixels, but its coefficients alone would take 768 MB.
                      RefusedCase{"Progressive16000Square", JpegKind::progressive, 16000, 16000}),
    RowName());

TEST(JpegDecode, BrokenAndTruncatedFilesNeverCrash) {
    // A fixed seed keeps the picture and the scrambling the same on every run; random red makes
    // the progressive data dense.
    std::mt19937 random(7);
    const ByteBlock jpeg = make_jpeg({256, 256, JpegKind::progressive}, [&](int x, int y) {
        return PixelColour{std::uint8_t(random()), std::uint8_t(x), std::uint8_t(y)};
    });
    // Cuts at 2 bytes, 20, 200, half the file, and all but the last two bytes; each must give a
    // full 50 by 40 image or nothing.
    for (const std::size_t length :
         {std::size_t{2}, std::size_t{20}, std::size_t{200}, jpeg.size() / 2, jpeg.size() - 2}) {
        SCOPED_TRACE(length);
        const QImage image = decode_jpeg_for_box({jpeg.data(), length}, {50, 40});
        // A tolerant decoder shows what arrived; nothing at all is acceptable too.
        EXPECT_TRUE(image.isNull() || image.size() == QSize(50, 40));
    }
    ByteBlock scrambled = jpeg;
    // Overwrites every seventh byte from offset 300 onwards, keeping the first 300 bytes as
    // written.
    for (std::size_t i = 300; i < scrambled.size(); i += 7) {
        scrambled[i] = std::uint8_t(random());
    }
    const QImage image = decode_jpeg_for_box(view_of(scrambled), {50, 40});
    EXPECT_TRUE(image.isNull() || image.size() == QSize(50, 40));
    // A start marker followed by text must be refused outright, not decoded tolerantly.
    const ByteBlock garbage = {0xFF, 0xD8, 'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
    EXPECT_TRUE(decode_jpeg_for_box(view_of(garbage), {50, 40}).isNull());
}

TEST(JpegDecode, FilesOfHundredsOfScansAreRefused) {
    // Valid, but no camera or editor writes more than a dozen scans; hundreds only burn time.
    JpegFixture fixture{16, 16, JpegKind::progressive};
    fixture.many_scans = true;
    EXPECT_TRUE(decode_jpeg_for_box(view_of(quadrant_jpeg(fixture)), {8, 8}).isNull());
    // With one component the same many_scans fixture has fewer scans, and this time it must
    // decode.
    fixture.kind = JpegKind::grey;  // one component: under two hundred scans
    EXPECT_FALSE(decode_jpeg_for_box(view_of(quadrant_jpeg(fixture)), {8, 8}).isNull());
}

TEST(JpegDecode, EmptyOrAbsurdBoxesGiveNothing) {
    const ByteBlock jpeg = quadrant_jpeg({});
    // Zero width, zero height, negative width and a very wide box all give null; the stream prints
    // the width to tell the cases apart.
    for (const QSize box : {QSize(0, 10), QSize(10, 0), QSize(-5, 5), QSize(100000, 10)}) {
        EXPECT_TRUE(decode_jpeg_for_box(view_of(jpeg), box).isNull()) << box.width();
    }
}

struct ExifCase {
    const char* name;
    ByteBlock app1;
    int orientation;
    friend void PrintTo(const ExifCase& row, std::ostream* out) { *out << row.name; }
};

// Builds an Exif APP1 payload: the Exif identifier, a little-endian TIFF header, and the directory
// offset, where 8 is just past the header. Then comes one directory entry, tag 0x0112, with the
// given type, a count of 1, and the value in the low byte. It is 28 bytes in all.
ByteBlock little_endian_exif(std::uint16_t type, std::uint16_t value, std::uint32_t directory = 8) {
    ByteBlock b = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    for (int i = 0; i < 4; ++i) {
        b.push_back(std::uint8_t(directory >> (8 * i)));
    }
    b.insert(b.end(),
             {1, 0, 0x12, 0x01, std::uint8_t(type), 0, 1, 0, 0, 0, std::uint8_t(value), 0, 0, 0});
    return b;
}

class ExifOrientationTest : public ::testing::TestWithParam<ExifCase> {};

TEST_P(ExifOrientationTest, ReadsOnlyWellFormedBlocks) {
    // Orientation is read only from a well-formed entry of type 3, the TIFF SHORT, with a value of
    // 1 to 8. Every other row expects 1, upright.
    EXPECT_EQ(exif_orientation(view_of(GetParam().app1)), GetParam().orientation);
}

// Takes the block by value and truncates the copy: cut at 22, the entry loses its value and the
// end of its count.
ByteBlock cut(ByteBlock b, std::size_t length) {
    b.resize(length);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ExifOrientationTest,
    ::testing::Values(ExifCase{"Six", little_endian_exif(3, 6), 6},
                      ExifCase{"Eight", little_endian_exif(3, 8), 8},
                      ExifCase{"OutOfRange", little_endian_exif(3, 9), 1},
                      ExifCase{"Zero", little_endian_exif(3, 0), 1},
                      ExifCase{"WrongType", little_endian_exif(4, 6), 1},
                      ExifCase{"DirectoryPastTheEnd", little_endian_exif(3, 6, 4000), 1},
                      ExifCase{"DirectoryAtHugeOffset", little_endian_exif(3, 6, 0xFFFFFFF0), 1},
                      ExifCase{"EntryCut", cut(little_endian_exif(3, 6), 22), 1},
                      ExifCase{"NotExif",
                               ByteBlock{'J', 'F', 'I', 'F', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0}, 1},
                      ExifCase{"Empty", ByteBlock{}, 1}),
    RowName());

}  // namespace
