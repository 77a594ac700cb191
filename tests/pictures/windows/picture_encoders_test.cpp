// The encoders of a finished picture (PNG, JPEG, WebP) read back by our own decoders: PNG and
// lossless WebP give the very pixels, JPEG pixels close to them; each file is of the kind the
// Linux program writes (8-bit RGB PNG, baseline JFIF, lossless WebP), and a picture with
// transparency, which would lose it, is not encoded.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "pictures/pixel_encoding.h"
#include "pictures/windows/picture_pixels.h"
#include "support/row_name.h"

namespace {

constexpr PictureSize kSize{61, 37};  // odd sides: rows of every length and padding

// Gradients with hard-edged blocks of saturated colour, as captions on a photo: what a lossy
// coder gets most wrong.
Pixels picture(PixelAlpha alpha = PixelAlpha::opaque) {
    std::optional<Pixels> pixels = Pixels::make(kSize, alpha);
    for (int y = 0; y < kSize.height; ++y) {
        for (int x = 0; x < kSize.width; ++x) {
            const std::uint32_t red = std::uint32_t(x * 4);
            const std::uint32_t green = std::uint32_t(y * 6);
            const std::uint32_t blue = (x / 8 + y / 8) % 2 == 0 ? 0xE0 : 0x20;
            const std::uint32_t alpha_byte = alpha == PixelAlpha::opaque ? 0xFF : 0x80;
            pixels->row(y)[x] = alpha_byte << 24 | red << 16 | green << 8 | blue;
        }
    }
    return std::move(*pixels);
}

struct Difference {
    int largest = 0;
    double mean = 0;
};

Difference difference(const Pixels& a, const Pixels& b) {
    Difference found;
    std::uint64_t total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            for (const int shift : {0, 8, 16}) {
                const int step = std::abs(int((a.row(y)[x] >> shift) & 0xFF) -
                                          int((b.row(y)[x] >> shift) & 0xFF));
                found.largest = std::max(found.largest, step);
                total += std::uint64_t(step);
            }
        }
    }
    found.mean = double(total) / (3.0 * a.width() * a.height());
    return found;
}

// Whether `expected`'s bytes stand at `at`.
bool starts_with_at(const ByteBlock& bytes, std::size_t at, std::string_view expected) {
    return bytes.size() >= at + expected.size() &&
           std::equal(expected.begin(), expected.end(), bytes.begin() + std::ptrdiff_t(at),
                      [](char wanted, std::uint8_t byte) { return std::uint8_t(wanted) == byte; });
}

// Where the marker `code` (0xFF, code) first stands, or the file's size.
std::size_t marker_at(const ByteBlock& file, std::uint8_t code) {
    for (std::size_t at = 0; at + 1 < file.size(); ++at) {
        if (file[at] == 0xFF && file[at + 1] == code) {
            return at;
        }
    }
    return file.size();
}

struct EncoderCase {
    const char* name;
    PictureEncoding encoding;
    // The file's kind, from its first bytes.
    bool (*of_its_kind)(const ByteBlock& file);
    int largest_difference;
    double mean_difference;
    friend void PrintTo(const EncoderCase& row, std::ostream* out) { *out << row.name; }
};

bool rgb_png(const ByteBlock& file) {
    // The signature, then IHDR: bit depth 8, colour type 2 (RGB), not interlaced.
    return starts_with_at(file, 1, "PNG") && starts_with_at(file, 12, "IHDR") && file.size() > 28 &&
           file[24] == 8 && file[25] == 2 && file[28] == 0;
}

// Quality 92, as libjpeg scales the standard tables: the luminance table's first step is
// 16 * (200 - 2 * 92) / 100, rounded.
constexpr std::uint8_t kFirstLuminanceStepAtQuality92 = 3;

bool baseline_jfif(const ByteBlock& file) {
    const std::size_t tables = marker_at(file, 0xDB);
    return starts_with_at(file, 0, "\xFF\xD8\xFF\xE0") && starts_with_at(file, 6, "JFIF") &&
           marker_at(file, 0xC0) < file.size() && tables + 5 < file.size() &&
           file[tables + 4] == 0x00 && file[tables + 5] == kFirstLuminanceStepAtQuality92;
}

bool lossless_webp(const ByteBlock& file) {
    return starts_with_at(file, 0, "RIFF") && starts_with_at(file, 8, "WEBPVP8L");
}

class EncodedPicture : public testing::TestWithParam<EncoderCase> {};

TEST_P(EncodedPicture, DecodesByOurOwnDecodersToThePicturesPixels) {
    const Pixels original = picture();
    const ByteBlock file = encode_pixels(original.view(), GetParam().encoding);
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(GetParam().of_its_kind(file));

    const std::optional<Pixels> decoded = decode_picture_pixels(view_of(file), kSize, 0x000000);
    ASSERT_TRUE(decoded);
    const Difference found = difference(*decoded, original);
    EXPECT_LE(found.largest, GetParam().largest_difference);
    EXPECT_LE(found.mean, GetParam().mean_difference);
}

TEST_P(EncodedPicture, IsNotMadeOfAPictureWithTransparency) {
    EXPECT_TRUE(
        encode_pixels(picture(PixelAlpha::premultiplied).view(), GetParam().encoding).empty());
}

INSTANTIATE_TEST_SUITE_P(
    PictureEncoders, EncodedPicture,
    testing::Values(EncoderCase{"Png", PictureEncoding::png, rgb_png, 0, 0},
                    EncoderCase{"LosslessWebp", PictureEncoding::webp, lossless_webp, 0, 0},
                    // Close on average; at the blocks' saturated edges, every eight pixels, a
                    // channel may be well off, from JPEG's halved chroma.
                    EncoderCase{"Jpeg", PictureEncoding::jpeg, baseline_jfif, 160, 10.0}),
    RowName());

}  // namespace
