// The pictures the Windows program shows through the system's imaging component, checked under
// Wine's: each format's pixels where they land in the box, transparency over the background, and
// the refusals that come before any decoding.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "pictures/windows/picture_pixels.h"
#include "support/byte_fields.h"
#include "support/gif_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/row_name.h"

namespace {

constexpr std::uint32_t kBackground = 0x102030;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;

// 0xAARRGGBB of pixel (x, y), top row first.
using PixelAt = std::function<std::uint32_t(int x, int y)>;

// A BMP of the 40-byte information header: 24-bit rows, or 32-bit with alpha, stored bottom row
// first unless `top_row_first`.
ByteBlock bmp(int width, int height, int bits, const PixelAt& pixel, bool top_row_first = false) {
    const std::size_t row_bytes = (std::size_t(width) * bits / 8 + 3) / 4 * 4;
    ByteBlock file(54 + row_bytes * height, 0);
    file[0] = 'B';
    file[1] = 'M';
    put_little_endian(file, 2, std::uint32_t(file.size()), 4);
    put_little_endian(file, 10, 54, 4);
    put_little_endian(file, 14, 40, 4);
    put_little_endian(file, 18, std::uint32_t(width), 4);
    put_little_endian(file, 22, std::uint32_t(top_row_first ? -height : height), 4);
    put_little_endian(file, 26, 1, 2);
    put_little_endian(file, 28, std::uint32_t(bits), 2);
    for (int y = 0; y < height; ++y) {
        const int stored = top_row_first ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            put_little_endian(file, 54 + stored * row_bytes + std::size_t(x) * bits / 8,
                              pixel(x, y), bits / 8);
        }
    }
    return file;
}

ByteBlock solid_bmp(int width, int height, std::uint32_t colour) {
    return bmp(width, height, 24, [=](int, int) { return colour; });
}

// An icon image as icon files store it: a 32-bit BMP without its file header, twice as high
// (the colour rows, then a one-bit mask, all clear, that the alpha overrides).
ByteBlock icon_image(int width, int height, const PixelAt& pixel) {
    const ByteBlock file = bmp(width, height, 32, pixel);
    ByteBlock image(file.begin() + 14, file.end());
    put_little_endian(image, 8, std::uint32_t(2 * height), 4);
    image.resize(image.size() + (std::size_t(width) + 31) / 32 * 4 * height, 0);
    return image;
}

// An icon file (`type` 1) or cursor file (`type` 2) holding the images, in order.
ByteBlock icon_file(const std::vector<std::pair<PictureSize, ByteBlock>>& images, int type = 1) {
    ByteBlock file(6 + 16 * images.size(), 0);
    put_little_endian(file, 2, std::uint32_t(type), 2);
    put_little_endian(file, 4, std::uint32_t(images.size()), 2);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto& [size, image] = images[i];
        const std::size_t entry = 6 + 16 * i;
        file[entry] = std::uint8_t(size.width);
        file[entry + 1] = std::uint8_t(size.height);
        put_little_endian(file, entry + 4, type == 1 ? 1 : 0, 2);
        put_little_endian(file, entry + 6, type == 1 ? 32 : 0, 2);
        put_little_endian(file, entry + 8, std::uint32_t(image.size()), 4);
        put_little_endian(file, entry + 12, std::uint32_t(file.size()), 4);
        file.insert(file.end(), image.begin(), image.end());
    }
    return file;
}

// Left half transparent, right half opaque red.
std::uint32_t half_transparent(int x, int) {
    return x < 8 ? 0x00000000u : 0xFF000000u | kRed;
}

ByteBlock solid_icon(int side, std::uint32_t colour) {
    return icon_image(side, side, [=](int, int) { return 0xFF000000u | colour; });
}

ByteBlock two_size_icon() {
    return icon_file({{{16, 16}, solid_icon(16, kBlue)}, {{48, 48}, solid_icon(48, kRed)}});
}

// An RLE8 BMP declaring 9000 × 8000 pixels, a few more than a picture may have, in a few bytes:
// its rows have no fixed size, so only its declared size tells it is too large. The system's
// decoder would set aside 288 MB for it and decode it.
ByteBlock large_run_length_bmp() {
    constexpr std::uint32_t kPaletteBytes = 256 * 4;
    ByteBlock file(54 + kPaletteBytes, 0);
    file[0] = 'B';
    file[1] = 'M';
    put_little_endian(file, 10, 54 + kPaletteBytes, 4);
    put_little_endian(file, 14, 40, 4);
    put_little_endian(file, 18, 9000, 4);
    put_little_endian(file, 22, 8000, 4);
    put_little_endian(file, 26, 1, 2);
    put_little_endian(file, 28, 8, 2);
    put_little_endian(file, 30, 1, 4);
    file.insert(file.end(), {0, 1});  // the end of the picture: every pixel palette colour 0
    put_little_endian(file, 2, std::uint32_t(file.size()), 4);
    return file;
}

std::uint32_t rgb_at(const Pixels& pixels, int x, int y) {
    return pixels.row(y)[x] & 0xFFFFFF;
}

struct ShownCase {
    const char* name;
    ByteBlock bytes;
    PictureSize box;
    // Expected 0xRRGGBB at the top-left and bottom-right pixels of the box.
    std::uint32_t top_left;
    std::uint32_t bottom_right;
    friend void PrintTo(const ShownCase& row, std::ostream* out) { *out << row.name; }
};

class PicturePixelsTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(PicturePixelsTest, ShowsThePictureStretchedToTheBoxOverTheBackground) {
    const ShownCase& row = GetParam();
    const std::optional<Pixels> pixels =
        decode_picture_pixels(view_of(row.bytes), row.box, kBackground);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->size(), row.box);
    EXPECT_EQ(pixels->row(0)[0] >> 24, 0xFFu) << "opaque";
    EXPECT_EQ(rgb_at(*pixels, 0, 0), row.top_left);
    EXPECT_EQ(rgb_at(*pixels, row.box.width - 1, row.box.height - 1), row.bottom_right);
}

const std::vector<PixelColour> kPalette = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};

INSTANTIATE_TEST_SUITE_P(
    Formats, PicturePixelsTest,
    ::testing::Values(
        ShownCase{"BmpBottomRowFirst",
                  bmp(4, 4, 24, [](int, int y) { return y < 2 ? kRed : kBlue; }),
                  {8, 8},
                  kRed,
                  kBlue},
        ShownCase{"BmpTopRowFirst",
                  bmp(
                      4, 4, 24, [](int, int y) { return y < 2 ? kRed : kBlue; }, true),
                  {8, 8},
                  kRed,
                  kBlue},
        ShownCase{
            "GifFirstFrame", make_gif(8, 8, kPalette, {{1, 10}, {2, 10}}), {4, 4}, kRed, kRed},
        ShownCase{"IconOverTheBackground",
                  icon_file({{{16, 16}, icon_image(16, 16, half_transparent)}}),
                  {16, 16},
                  kBackground,
                  kRed},
        ShownCase{"CursorReadAsIcon",
                  icon_file({{{16, 16}, icon_image(16, 16, half_transparent)}}, 2),
                  {16, 16},
                  kBackground,
                  kRed},
        ShownCase{"IconSmallestImageThatFillsTheBox", two_size_icon(), {32, 32}, kRed, kRed},
        ShownCase{"IconLargestImageWhenNoneFills", two_size_icon(), {8, 8}, kBlue, kBlue}),
    RowName());

struct RefusedCase {
    const char* name;
    ByteBlock bytes;
    PictureSize box;
    friend void PrintTo(const RefusedCase& row, std::ostream* out) { *out << row.name; }
};

class RefusedPictureTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPictureTest, IsNoPicture) {
    EXPECT_FALSE(decode_picture_pixels(view_of(GetParam().bytes), GetParam().box, kBackground));
}

ByteBlock missing_rows() {
    ByteBlock file = solid_bmp(8, 8, kGreen);
    file.resize(file.size() - 24 * 2);
    return file;
}

ByteBlock icon_pointing_past_its_end() {
    ByteBlock file = icon_file({{{16, 16}, solid_icon(16, kGreen)}});
    file.resize(file.size() - 10);
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, RefusedPictureTest,
    ::testing::Values(RefusedCase{"NotAPicture", ByteBlock(100, 0x42), {8, 8}},
                      RefusedCase{
                          "BmpSignatureAndNoise", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8}, {8, 8}},
                      RefusedCase{"BmpMissingRows", missing_rows(), {8, 8}},
                      RefusedCase{"IconPointingPastItsEnd", icon_pointing_past_its_end(), {8, 8}},
                      RefusedCase{"DeclaredSizeTooLarge", large_run_length_bmp(), {8, 8}},
                      RefusedCase{"EmptyBox", solid_bmp(4, 4, kGreen), {0, 0}}),
    RowName());

}  // namespace
