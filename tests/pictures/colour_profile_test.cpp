// Embedded colour profiles: pictures in wide-gamut and print colour spaces are converted to sRGB
// on their box's pixels, matching what the Little CMS tools make of the whole picture; profiles
// that do not read or do not fit leave the pictures as they would be without one.

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QImage>
#include <cmath>
#include <functional>
#include <memory>

#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/picture_decoder.h"
#include "support/heif_fixture.h"
#include "support/heif_grid_fixture.h"
#include "support/icc_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/lcms_reference.h"
#include "support/png_fixture.h"
#include "support/qt_decoders.h"
#include "support/row_name.h"
#include "support/webp_fixture.h"

namespace {

// Blocks of one colour, 16 pixels square, and a box a quarter of the picture's size: every box
// pixel averages a part of one block, so scaling before or after the conversion gives the same
// colour and the comparison measures the conversion alone.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
const QSize kBox{16, 12};

// Colours well inside sRGB's gamut, so that a wide-gamut conversion moves them visibly instead
// of clipping them, and a grey that must stay neutral.
const QRgb kColours[] = {qRgb(200, 60, 40),   qRgb(60, 170, 80),   qRgb(50, 80, 190),
                         qRgb(220, 190, 60),  qRgb(150, 60, 160),  qRgb(40, 160, 170),
                         qRgb(128, 128, 128), qRgb(240, 230, 220), qRgb(30, 40, 35),
                         qRgb(180, 120, 90),  qRgb(90, 110, 60),   qRgb(110, 100, 200)};

QRgb block_colour(int x, int y) {
    return kColours[(y / 16) * 4 + x / 16];
}

// Some blocks translucent, for pictures with alpha.
int block_alpha(int x, int y) {
    return (x / 16 + y / 16) % 3 == 0 ? 160 : 255;
}

QImage block_picture() {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            picture.setPixel(x, y, block_colour(x, y));
        }
    }
    return picture;
}

QImage translucent_block_picture() {
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const QRgb c = block_colour(x, y);
            picture.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), block_alpha(x, y)));
        }
    }
    return picture;
}

// `opaque` with each block's alpha applied, premultiplied.
QImage with_block_alpha(const QImage& opaque) {
    QImage out = opaque.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = out.pixel(x, y);
            const int alpha = block_alpha(x * kWidth / out.width(), y * kHeight / out.height());
            out.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), alpha));
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

PixelColour as_pixel(QRgb c) {
    return {std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))};
}

ByteBlock jpeg_with(JpegKind kind, const ByteBlock& icc) {
    JpegFixture fixture;
    fixture.width = kWidth;
    fixture.height = kHeight;
    fixture.kind = kind;
    fixture.quality = 100;
    fixture.icc_profile = icc;
    return make_jpeg(fixture, [](int x, int y) { return as_pixel(block_colour(x, y)); });
}

ByteBlock png_with(PngKind kind, const ByteBlock& icc) {
    PngFixture fixture;
    fixture.width = kWidth;
    fixture.height = kHeight;
    fixture.kind = kind;
    fixture.icc_profile = icc;
    return make_png(fixture, [](int x, int y) {
        const QRgb c = block_colour(x, y);
        return qRgba(qRed(c), qGreen(c), qBlue(c), block_alpha(x, y));
    });
}

ByteBlock webp_with(bool alpha, const ByteBlock& icc) {
    const ByteBlock webp =
        cwebp(alpha ? translucent_block_picture() : block_picture(), {"-lossless"});
    return icc.empty() ? webp : with_webp_icc_profile(view_of(webp), view_of(icc));
}

ByteBlock animated_webp_with(const ByteBlock& icc) {
    const ByteBlock webp =
        img2webp({{block_picture(), 100}, {block_picture().mirrored(), 100}}, 0, {"-lossless"});
    return icc.empty() ? webp : with_webp_icc_profile(view_of(webp), view_of(icc));
}

// heif-enc keeps the profile of the PNG it encodes (iCCP) as the file's colr box.
ByteBlock heic_with(const ByteBlock& icc) {
    QImage picture = block_picture();
    if (!icc.empty()) {
        picture.setColorSpace(QColorSpace::fromIccProfile(
            QByteArray(reinterpret_cast<const char*>(icc.data()), qsizetype(icc.size()))));
    }
    return heif_enc(picture, {"-L", "-p", "chroma=444"});
}

// Phones tile their photos and give the grid a profile: 2 × 2 tiles here, the lower ones cut by
// the canvas, lossless but for the colour at half size (so only the blocks' insides compare).
ByteBlock heic_grid_with(const ByteBlock& icc) {
    HeifGridLayout layout;
    layout.tile = {32, 32};
    layout.icc_profile = icc;
    layout.lossless = true;
    return heif_grid(block_picture(), layout).bytes;
}

// AVIF encoders give the colour as coded numbers (an nclx colr box) instead of a profile: here
// Display P3's primaries (12) with the sRGB curve (13), as Android phones write. heif-enc 1.15
// writes the box but ignores the numbers asked of it (it leaves both "unspecified", 2), so they
// are set in the box it wrote. Given no profile, the numbers stay unspecified, which means sRGB.
// At the best quality, but lossy and with colour at half width (the only subsampling this
// libaom encodes without failing).
ByteBlock avif_coded_as_display_p3(const ByteBlock& icc) {
    ByteBlock avif = heif_enc(block_picture(), {"-A", "-q", "100", "-p", "chroma=422"});
    const std::optional<std::size_t> colr = heif_property_offset(view_of(avif), "colr");
    EXPECT_TRUE(colr && std::equal(avif.begin() + *colr + 8, avif.begin() + *colr + 12, "nclx"));
    if (colr && !icc.empty()) {
        put_big_endian(avif, *colr + 12, 12, 2);
        put_big_endian(avif, *colr + 14, 13, 2);
    }
    return avif;
}

// The frame shown first, as the program shows it.
QImage first_frame(ByteView bytes, QSize box) {
    const std::unique_ptr<ShownPicture> shown = show_picture(bytes, box);
    return shown != nullptr && shown->animated() ? shown->frame() : QImage();
}

// A picture in one format and variant, with a given profile or none.
struct Picture {
    std::function<ByteBlock(const ByteBlock& icc)> make;
    std::function<QImage(ByteView, QSize)> decode;
    // JPEG stores colour at half resolution, so colour bleeds across the blocks' edges, and
    // differently again after the reference tool has encoded it once more: only the box pixels
    // inside the blocks compare.
    bool bleeds = false;
};

// The Qt face of the JPEG decoder, by a name std::function can take.
QImage decode_jpeg_image(ByteView bytes, QSize box) {
    return decode_jpeg_for_box(bytes, box);
}

const Picture kJpeg{[](const ByteBlock& icc) { return jpeg_with(JpegKind::baseline, icc); },
                    decode_jpeg_image, true};
const Picture kGreyJpeg{[](const ByteBlock& icc) { return jpeg_with(JpegKind::grey, icc); },
                        decode_jpeg_image, true};
const Picture kAdobeCmykJpeg{
    [](const ByteBlock& icc) { return jpeg_with(JpegKind::cmyk_adobe, icc); }, decode_jpeg_image,
    true};
const Picture kPlainCmykJpeg{
    [](const ByteBlock& icc) { return jpeg_with(JpegKind::cmyk_plain, icc); }, decode_jpeg_image,
    true};
const Picture kPng{[](const ByteBlock& icc) { return png_with(PngKind::rgb, icc); },
                   decode_png_for_box};
const Picture kPngWithAlpha{[](const ByteBlock& icc) { return png_with(PngKind::rgba, icc); },
                            decode_png_for_box};
const Picture kWebp{[](const ByteBlock& icc) { return webp_with(false, icc); },
                    decode_webp_for_box};
const Picture kAnimatedWebp{animated_webp_with, first_frame};
const Picture kHeic{heic_with, decode_heif_for_box};
const Picture kCodedAvif{avif_coded_as_display_p3, decode_heif_for_box, true};
const Picture kHeicGrid{heic_grid_with, decode_heif_for_box, true};
const Picture kWebpWithAlpha{[](const ByteBlock& icc) { return webp_with(true, icc); },
                             decode_webp_for_box};

// What the Little CMS tools make of the picture at full size, averaged to the box.
enum class Reference { jpgicc, tificc, tificc_with_alpha };

QImage reference(Reference kind, const ByteBlock& file, const ByteBlock& icc, QSize box) {
    switch (kind) {
        case Reference::jpgicc:
            return area_average(jpgicc_reference(view_of(file)), box);
        case Reference::tificc:
            return area_average(tificc_reference(block_picture(), view_of(icc)), box);
        case Reference::tificc_with_alpha:
            return with_block_alpha(
                area_average(tificc_reference(block_picture(), view_of(icc)), box));
    }
    return {};
}

// The largest difference of any channel of the box pixels away from the blocks' edges (two of
// every four in each direction), or of every box pixel.
int largest_difference(const QImage& a, const QImage& b, bool inside_blocks_only) {
    if (!inside_blocks_only) {
        return largest_channel_difference(a, b);
    }
    EXPECT_EQ(a.size(), b.size());
    int largest = 0;
    for (int y = 1; y < std::min(a.height(), b.height()); y += 4) {
        for (int x = 1; x < std::min(a.width(), b.width()); x += 4) {
            const QRect inside(x, y, 2, 2);
            largest = std::max(largest, largest_channel_difference(a.copy(inside), b.copy(inside)));
        }
    }
    return largest;
}

// The tools convert in 8 bits as the decoders do; JPEG's own rounding, with the tool's
// re-encoding at quality 100, adds up to two steps on the way.
constexpr int kTolerance = 3;
// Without the conversion some channel of some block is off by at least this much.
constexpr int kVisibleChange = 12;

struct ConvertedCase {
    const char* name;
    Picture picture;
    TestProfile profile;
    Reference reference;
    friend void PrintTo(const ConvertedCase& row, std::ostream* out) { *out << row.name; }
};

class ConvertedPictureTest : public ::testing::TestWithParam<ConvertedCase> {};

TEST_P(ConvertedPictureTest, MatchesTheLittleCmsReferenceAndDiffersFromTheUnconverted) {
    const ConvertedCase& row = GetParam();
    const ByteBlock icc = icc_profile(row.profile);
    const ByteBlock file = row.picture.make(icc);
    const QImage decoded = row.picture.decode(view_of(file), kBox);
    ASSERT_FALSE(decoded.isNull());
    const bool inside = row.picture.bleeds;
    EXPECT_LE(largest_difference(decoded, reference(row.reference, file, icc, kBox), inside),
              kTolerance);
    const QImage unconverted = row.picture.decode(view_of(row.picture.make({})), kBox);
    EXPECT_GE(largest_difference(decoded, unconverted, inside), kVisibleChange);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ConvertedPictureTest,
    ::testing::Values(
        ConvertedCase{"JpegDisplayP3", kJpeg, TestProfile::display_p3, Reference::jpgicc},
        ConvertedCase{"JpegAdobeRgb", kJpeg, TestProfile::adobe_rgb, Reference::jpgicc},
        ConvertedCase{"JpegGreyWithGreyProfile", kGreyJpeg, TestProfile::grey, Reference::jpgicc},
        ConvertedCase{"JpegAdobeCmyk", kAdobeCmykJpeg, TestProfile::cmyk, Reference::jpgicc},
        ConvertedCase{"JpegPlainCmyk", kPlainCmykJpeg, TestProfile::cmyk, Reference::jpgicc},
        ConvertedCase{"PngDisplayP3", kPng, TestProfile::display_p3, Reference::tificc},
        ConvertedCase{"PngAdobeRgb", kPng, TestProfile::adobe_rgb, Reference::tificc},
        ConvertedCase{"PngDisplayP3WithAlpha", kPngWithAlpha, TestProfile::display_p3,
                      Reference::tificc_with_alpha},
        ConvertedCase{"WebpDisplayP3", kWebp, TestProfile::display_p3, Reference::tificc},
        ConvertedCase{"WebpAdobeRgb", kWebp, TestProfile::adobe_rgb, Reference::tificc},
        ConvertedCase{"WebpAdobeRgbWithAlpha", kWebpWithAlpha, TestProfile::adobe_rgb,
                      Reference::tificc_with_alpha},
        ConvertedCase{"AnimatedWebpDisplayP3", kAnimatedWebp, TestProfile::display_p3,
                      Reference::tificc},
        ConvertedCase{"HeicDisplayP3", kHeic, TestProfile::display_p3, Reference::tificc},
        ConvertedCase{"HeicGridDisplayP3", kHeicGrid, TestProfile::display_p3, Reference::tificc},
        ConvertedCase{"AvifCodedAsDisplayP3", kCodedAvif, TestProfile::display_p3,
                      Reference::tificc}),
    RowName());

// Profiles that must change nothing: the picture shows exactly as it would without one, and is
// never refused for it.
ByteBlock garbage_profile() {
    ByteBlock bytes(600);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = std::uint8_t(i * 37 + 11);
    }
    return bytes;
}

// A real profile whose header was damaged: its size field claims more than there is.
ByteBlock truncated_profile() {
    ByteBlock bytes = icc_profile(TestProfile::display_p3);
    bytes.resize(bytes.size() / 2);
    return bytes;
}

struct IgnoredCase {
    const char* name;
    Picture picture;
    std::function<ByteBlock()> icc;
    friend void PrintTo(const IgnoredCase& row, std::ostream* out) { *out << row.name; }
};

class IgnoredProfileTest : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(IgnoredProfileTest, ShowsThePictureAsWithoutAProfile) {
    const IgnoredCase& row = GetParam();
    const ByteBlock file = row.picture.make(row.icc());
    const QImage decoded = row.picture.decode(view_of(file), kBox);
    ASSERT_FALSE(decoded.isNull());
    const QImage plain = row.picture.decode(view_of(row.picture.make({})), kBox);
    EXPECT_EQ(decoded, plain);
}

auto profile(TestProfile which) {
    return [which] { return icc_profile(which); };
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, IgnoredProfileTest,
    ::testing::Values(
        IgnoredCase{"JpegGarbage", kJpeg, garbage_profile},
        IgnoredCase{"JpegTruncated", kJpeg, truncated_profile},
        IgnoredCase{"JpegGreyProfileOnColour", kJpeg, profile(TestProfile::grey)},
        IgnoredCase{"JpegCmykProfileOnColour", kJpeg, profile(TestProfile::cmyk)},
        IgnoredCase{"JpegColourProfileOnGrey", kGreyJpeg, profile(TestProfile::display_p3)},
        IgnoredCase{"JpegSrgb", kJpeg, profile(TestProfile::srgb)},
        IgnoredCase{"CmykJpegGarbage", kAdobeCmykJpeg, garbage_profile},
        IgnoredCase{"CmykJpegColourProfile", kAdobeCmykJpeg, profile(TestProfile::adobe_rgb)},
        IgnoredCase{"PngSrgb", kPng, profile(TestProfile::srgb)},
        IgnoredCase{"WebpGarbage", kWebp, garbage_profile},
        IgnoredCase{"WebpGreyProfileOnColour", kWebp, profile(TestProfile::grey)}),
    RowName());

// libpng itself checks an embedded profile and drops one that is not a profile: the picture
// still shows.
TEST(PngProfile, OfZerosIsDroppedAndThePictureShown) {
    ByteBlock chunk_data = {'z', 'e', 'r', 'o', 's', 0, 0};
    const ByteBlock zeros = deflated_zeros(600);
    chunk_data.insert(chunk_data.end(), zeros.begin(), zeros.end());
    const ByteBlock png =
        with_chunk_after_header(png_with(PngKind::rgb, {}), png_chunk("iCCP", chunk_data));
    const QImage plain = decode_png_for_box(view_of(png_with(PngKind::rgb, {})), kBox);
    EXPECT_EQ(decode_png_for_box(view_of(png), kBox), plain);
}

// PNG's gAMA chunk without a profile: the usual 1/2.2 is taken for sRGB, another gamma is
// converted. Linear pixels (gamma 1.0) come out through the sRGB curve.
ByteBlock png_with_gamma(std::uint32_t gamma) {
    const ByteBlock png = png_with(PngKind::rgb, {});
    return with_chunk_after_header(
        png, png_chunk("gAMA", {std::uint8_t(gamma >> 24), std::uint8_t(gamma >> 16),
                                std::uint8_t(gamma >> 8), std::uint8_t(gamma)}));
}

int srgb_encoded(int linear) {
    const double v = linear / 255.0;
    const double encoded = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return int(std::lround(encoded * 255));
}

TEST(PngGamma, OfOneOverTwoPointTwoIsShownAsSrgb) {
    const QImage plain = decode_png_for_box(view_of(png_with(PngKind::rgb, {})), kBox);
    EXPECT_EQ(decode_png_for_box(view_of(png_with_gamma(45455)), kBox), plain);
}

TEST(PngGamma, OfOneIsLinearLightConvertedToSrgb) {
    const QImage decoded = decode_png_for_box(view_of(png_with_gamma(100000)), kBox);
    ASSERT_EQ(decoded.size(), kBox);
    const QImage linear = area_average(block_picture(), kBox);
    int worst = 0;
    for (int y = 0; y < kBox.height(); ++y) {
        for (int x = 0; x < kBox.width(); ++x) {
            const QRgb got = decoded.pixel(x, y);
            const QRgb was = linear.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(got) - srgb_encoded(qRed(was))),
                              std::abs(qGreen(got) - srgb_encoded(qGreen(was))),
                              std::abs(qBlue(got) - srgb_encoded(qBlue(was)))});
        }
    }
    EXPECT_LE(worst, 2);
}

}  // namespace
