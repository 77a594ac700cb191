// The JPEG decoder below the toolkits, as the Windows program and the Linux one both use it:
// pictures stand upright, colour profiles convert, a file decodes as its bytes do, and what
// cannot be decoded is refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "pictures/colour/lcms_handles.h"
#include "pictures/jpeg/jpeg_box_decoder.h"
#include "support/files_fixture.h"
#include "support/icc_fixture.h"
#include "support/jpeg_fixture.h"

namespace {

// 64 by 48 is stored; orientations 5 to 8 show it as 48 by 64, so the half-size boxes below are 32
// by 24 or 24 by 32.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Reads the pixel word as 0x..RRGGBB: each cast keeps the low byte after the shift, so 0xFFC85A28
// gives (200, 90, 40) and the top byte is ignored.
PixelColour colour_at(const Pixels& pixels, int x, int y) {
    const std::uint32_t pixel = pixels.row(y)[x];
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

// Within what JPEG's quantisation leaves of a flat area.
bool near(PixelColour a, PixelColour b, int tolerance = 12) {
    // Each channel separately must be within the tolerance, so (250, 3, 0) is near red at the
    // default of 12, but (240, 0, 0) is not.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string described(PixelColour colour) {
    return "(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " +
           std::to_string(colour.b) + ")";
}

// Stores a 64 by 48 picture with quadrant_colour's four colours and writes the given Exif
// orientation; the rows below expect orientation 0 to look the same as 1.
ByteBlock quadrants(int orientation) {
    JpegFixture fixture;
    fixture.width = kWidth;
    fixture.height = kHeight;
    fixture.exif_orientation = orientation;
    return make_jpeg(fixture, [](int x, int y) { return quadrant_colour(x, y, kWidth, kHeight); });
}

constexpr PixelColour R{255, 0, 0};
constexpr PixelColour G{0, 255, 0};
constexpr PixelColour B{0, 0, 255};
constexpr PixelColour W{255, 255, 255};

struct OrientationRow {
    const char* name;
    int orientation;
    // The quadrant colours seen at the shown picture's corners: top left, top right, bottom
    // left, bottom right (stored: red, green, blue, white).
    PixelColour corners[4];
    // Lets gtest print a failing row by its name instead of dumping its bytes.
    friend void PrintTo(const OrientationRow& row, std::ostream* out) { *out << row.name; }
};

class JpegBoxOrientation : public testing::TestWithParam<OrientationRow> {};

TEST_P(JpegBoxOrientation, PictureStandsUprightInItsBox) {
    const OrientationRow& row = GetParam();
    const ByteBlock jpeg = quadrants(row.orientation);
    // Orientations 5 to 8 swap the axes, so the size reported before decoding must already be the
    // turned one, e.g. 48 by 64 for orientation 6.
    const bool sideways = row.orientation >= 5;
    const PictureSize shown =
        sideways ? PictureSize{kHeight, kWidth} : PictureSize{kWidth, kHeight};
    EXPECT_EQ(jpeg_picture_size(view_of(jpeg)), shown);

    // Half size, so the decode scales as well as turns.
    const PictureSize box{shown.width / 2, shown.height / 2};
    const std::optional<Pixels> pixels = decode_jpeg_pixels(view_of(jpeg), box);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->size(), box);
    // Samples two pixels in from each edge, which stays inside one quadrant but off the box's
    // border: in a 32 by 24 box these are (2, 2), (29, 2), (2, 21) and (29, 21).
    const int right = box.width - 3;
    const int bottom = box.height - 3;
    const PixelColour seen[4] = {colour_at(*pixels, 2, 2), colour_at(*pixels, right, 2),
                                 colour_at(*pixels, 2, bottom), colour_at(*pixels, right, bottom)};
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_TRUE(near(seen[corner], row.corners[corner]))
            << "corner " << corner << ": " << described(seen[corner]) << " instead of "
            << described(row.corners[corner]);
    }
}

// Each row traces where the stored corners go: turned right (6) brings stored bottom left, blue,
// to the top left and stored top left, red, to the top right.
INSTANTIATE_TEST_SUITE_P(Exif, JpegBoxOrientation,
                         testing::Values(OrientationRow{"none", 0, {R, G, B, W}},
                                         OrientationRow{"normal", 1, {R, G, B, W}},
                                         OrientationRow{"mirrored", 2, {G, R, W, B}},
                                         OrientationRow{"upside_down", 3, {W, B, G, R}},
                                         OrientationRow{"flipped", 4, {B, W, R, G}},
                                         OrientationRow{"transposed", 5, {R, B, G, W}},
                                         OrientationRow{"turned_right", 6, {B, R, W, G}},
                                         OrientationRow{"transversed", 7, {W, G, B, R}},
                                         OrientationRow{"turned_left", 8, {G, W, R, B}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wide-gamut photo: its pixels are what Little CMS makes of the plain decode's pixels.
TEST(JpegBoxColour, EmbeddedProfileIsConvertedToSrgb) {
    // One flat colour at quality 100 is encoded twice, once plain and once tagged with a Display
    // P3 profile, so the two decodes differ only by the colour conversion.
    constexpr PixelColour kStored{200, 90, 40};
    JpegFixture fixture;
    fixture.quality = 100;
    const auto flat = [&](int, int) { return kStored; };
    const ByteBlock plain = make_jpeg(fixture, flat);
    fixture.icc_profile = icc_profile(TestProfile::display_p3);
    const ByteBlock tagged = make_jpeg(fixture, flat);

    const PictureSize box{16, 12};
    const std::optional<Pixels> unconverted = decode_jpeg_pixels(view_of(plain), box);
    const std::optional<Pixels> converted = decode_jpeg_pixels(view_of(tagged), box);
    ASSERT_TRUE(unconverted && converted);
    // The centre of the 16 by 12 box, far from any edge.
    const PixelColour before = colour_at(*unconverted, 8, 6);

    // The expected colour is Little CMS's P3-to-sRGB transform of the plain pixel. TYPE_RGB_8
    // reads three bytes at &before and writes three at &expected, so this needs PixelColour to
    // hold just r, g, b in that order.
    const LcmsProfile p3(cmsOpenProfileFromMem(
        fixture.icc_profile.data(), static_cast<cmsUInt32Number>(fixture.icc_profile.size())));
    const LcmsProfile srgb(cmsCreate_sRGBProfile());
    const LcmsTransform transform(
        cmsCreateTransform(p3.get(), TYPE_RGB_8, srgb.get(), TYPE_RGB_8, INTENT_PERCEPTUAL, 0));
    ASSERT_TRUE(transform != nullptr);
    PixelColour expected{};
    cmsDoTransform(transform.get(), &before, &expected, 1);

    const PixelColour after = colour_at(*converted, 8, 6);
    EXPECT_TRUE(near(after, expected, 1))
        << described(after) << " instead of " << described(expected);
    // The converted pixel must move more than 4 on some channel from the plain one, or the first
    // check could pass with no conversion at all.
    EXPECT_FALSE(near(after, before, 4)) << "the profile changed nothing";
}

class JpegBoxFile : public Files {};

// Read through the file as it decodes, the picture is the one its bytes give.
TEST_F(JpegBoxFile, FileDecodesAsItsBytesDo) {
    // Orientation 6 and a non-ASCII file name, so the file path must turn the picture and open the
    // name just as the in-memory path does.
    const ByteBlock jpeg = quadrants(6);
    const std::string name = utf8(u8"照片.jpg");
    write_bytes(dir / name, view_of(jpeg));
    const std::optional<ReadableFile> file = ReadableFile::open(at(name));
    ASSERT_TRUE(file);
    // 30 by 40 is 5/8 of the turned 48 by 64 on both sides.
    const PictureSize box{30, 40};
    const std::optional<Pixels> from_file = decode_jpeg_file_pixels(*file, box);
    const std::optional<Pixels> from_bytes = decode_jpeg_pixels(view_of(jpeg), box);
    ASSERT_TRUE(from_file && from_bytes);
    ASSERT_EQ(from_file->size(), box);
    // Pixel words are compared exactly, not within a tolerance: both paths must give identical
    // output.
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            ASSERT_EQ(from_file->row(y)[x], from_bytes->row(y)[x]) << x << ", " << y;
        }
    }
}

struct RefusedRow {
    const char* name;
    ByteBlock bytes;
    PictureSize box;
    friend void PrintTo(const RefusedRow& row, std::ostream* out) { *out << row.name; }
};

class JpegBoxRefused : public testing::TestWithParam<RefusedRow> {};

TEST_P(JpegBoxRefused, NothingIsDecoded) {
    // Each row must give an empty optional, not a partial or blank picture.
    EXPECT_FALSE(decode_jpeg_pixels(view_of(GetParam().bytes), GetParam().box));
}

// Only the declared size in the header changes to 65000 by 65000; the data stays 64 by 48, so the
// refusal has to come from the header alone.
ByteBlock huge_declared() {
    ByteBlock jpeg = quadrants(0);
    patch_jpeg_size(jpeg, 65000, 65000);
    return jpeg;
}

// The rows are: no bytes, 200 bytes of 0x5A, a start marker followed by a lone 0xFF, a zero or
// negative width, a width of 100000, and the patched huge picture.
INSTANTIATE_TEST_SUITE_P(
    Inputs, JpegBoxRefused,
    testing::Values(RefusedRow{"no_bytes", {}, {10, 10}},
                    RefusedRow{"not_a_jpeg", ByteBlock(200, 0x5A), {10, 10}},
                    RefusedRow{"header_only", ByteBlock{0xFF, 0xD8, 0xFF}, {10, 10}},
                    RefusedRow{"empty_box", quadrants(0), {0, 10}},
                    RefusedRow{"negative_box", quadrants(0), {-4, 10}},
                    RefusedRow{"box_beyond_limit", quadrants(0), {100000, 10}},
                    RefusedRow{"picture_beyond_limit", huge_declared(), {10, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
