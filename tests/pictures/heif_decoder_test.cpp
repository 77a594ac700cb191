// HEIC and AVIF pictures in the boxes: every variant libheif's own encoder makes decodes to the
// area average of heif-convert's full-size decode, rotation stands the picture upright, hostile
// files are refused. Every fixture is made by heif-enc at test time.

#include <gtest/gtest.h>

#include <QTransform>
#include <functional>

#include "pictures/picture_decoder.h"
#include "support/heif_fixture.h"
#include "support/qt_decoders.h"
#include "support/row_name.h"
#include "support/webp_fixture.h"

namespace {

// Smooth colour ramps with a hard-edged square off centre, so a turned or mirrored picture
// shows; `alpha` fades it in from the left, the left quarter fully transparent.
QImage ramps(QSize size, bool alpha, QImage::Format format = QImage::Format_ARGB32) {
    QImage image(size, format);
    const int width = size.width();
    const int height = size.height();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool square = x > width / 5 && x < width / 2 && y > height / 5 && y < height / 2;
            const int r = x * 255 / (width - 1);
            const int g = y * 255 / (height - 1);
            const int a = !alpha || x >= width / 4 ? 255 : 0;
            const QColor colour = square ? QColor(20, 40, 200, a) : QColor(r, g, 255 - r / 2, a);
            image.setPixelColor(x, y, colour);
        }
    }
    return image;
}

// x265 cannot encode AVIF; libaom, through heif-enc, asserts on 4:2:0 and 4:4:4 input here and
// encodes 4:2:2 alone.
const QStringList kAvif = {"-A", "-p", "chroma=422"};

// The bits a sample of the primary image as its pixel-information property states them.
int stored_bit_depth(const ByteBlock& heif) {
    const std::optional<std::size_t> pixi = heif_property_offset(view_of(heif), "pixi");
    // Size and type, version and flags, the channel count, then each channel's depth.
    return pixi ? heif.at(*pixi + 13) : 0;
}

struct StillCase {
    const char* name;
    bool alpha;
    QImage::Format format;  // 16-bit channels make heif-enc write ten bits a sample
    int bit_depth;
    QStringList options;
    QSize box;
    // The reference is libheif's own full-size decode, written by heif-convert and averaged in
    // floating point: only rounding is left between the two (10-bit pictures: heif-convert
    // writes 16 bits a channel, libheif's own reduction to 8 rounds on its own). A nearest-pixel
    // scaler, swapped channels, a lost alpha or a turned picture miss by far more than 2.
    int tolerance;
    friend void PrintTo(const StillCase& row, std::ostream* out) { *out << row.name; }
};

class HeifStillTest : public ::testing::TestWithParam<StillCase> {};

TEST_P(HeifStillTest, DecodesToTheAreaAverageOfTheReferenceDecode) {
    const StillCase& row = GetParam();
    const QSize size(96, 64);
    const ByteBlock heif = heif_enc(ramps(size, row.alpha, row.format), row.options);
    ASSERT_EQ(stored_bit_depth(heif), row.bit_depth);
    const QImage reference = area_average(heif_convert_reference(view_of(heif)), row.box);

    const auto shown = show_picture(view_of(heif), row.box);
    ASSERT_NE(shown, nullptr);
    const QImage& frame = shown->frame();
    EXPECT_EQ(frame.size(), row.box);
    EXPECT_EQ(frame.format(),
              row.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    EXPECT_LE(largest_channel_difference(frame, reference), row.tolerance);
    EXPECT_EQ(picture_size(view_of(heif)), size);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, HeifStillTest,
    ::testing::Values(
        StillCase{"Heic", false, QImage::Format_RGB32, 8, {"-q", "90"}, {40, 30}, 1},
        StillCase{"HeicAtItsOwnSize", false, QImage::Format_RGB32, 8, {"-q", "90"}, {96, 64}, 0},
        StillCase{"HeicEnlarged", false, QImage::Format_RGB32, 8, {"-q", "90"}, {150, 100}, 1},
        StillCase{"HeicLossless444",
                  false,
                  QImage::Format_RGB32,
                  8,
                  {"-L", "-p", "chroma=444"},
                  {40, 30},
                  1},
        StillCase{"HeicWithAlpha", true, QImage::Format_ARGB32, 8, {"-q", "90"}, {40, 30}, 2},
        StillCase{
            "Heic10Bit", false, QImage::Format_RGBX64, 10, {"-b", "10", "-q", "90"}, {40, 30}, 2},
        StillCase{
            "Avif", false, QImage::Format_RGB32, 8, kAvif + QStringList{"-q", "90"}, {40, 30}, 1},
        StillCase{"Avif10Bit",
                  false,
                  QImage::Format_RGBX64,
                  10,
                  kAvif + QStringList{"-b", "10", "-q", "90"},
                  {40, 30},
                  2},
        StillCase{"AvifWithAlpha",
                  true,
                  QImage::Format_ARGB32,
                  8,
                  kAvif + QStringList{"-q", "90"},
                  {40, 30},
                  2}),
    RowName());

struct RotationCase {
    const char* name;
    int quarters;  // anticlockwise
    friend void PrintTo(const RotationCase& row, std::ostream* out) { *out << row.name; }
};

class HeifRotationTest : public ::testing::TestWithParam<RotationCase> {};

// The rotated file's reference is the unrotated file's decode turned by Qt, so the turn is
// checked against something other than libheif's own.
TEST_P(HeifRotationTest, StandsAsItsRotationPropertySays) {
    const ByteBlock upright = heif_enc(ramps({96, 64}, false), {"-q", "90"});
    const ByteBlock rotated = with_rotation(upright, GetParam().quarters);
    // Qt turns clockwise for positive angles, y pointing down.
    const QImage turned = heif_convert_reference(view_of(upright))
                              .transformed(QTransform().rotate(-90.0 * GetParam().quarters));
    const QSize box(45, 35);

    const auto shown = show_picture(view_of(rotated), box);
    ASSERT_NE(shown, nullptr);
    EXPECT_LE(largest_channel_difference(shown->frame(), area_average(turned, box)), 1);
    EXPECT_EQ(picture_size(view_of(rotated)), turned.size());
}

INSTANTIATE_TEST_SUITE_P(Turns, HeifRotationTest,
                         ::testing::Values(RotationCase{"QuarterAnticlockwise", 1},
                                           RotationCase{"HalfTurn", 2},
                                           RotationCase{"QuarterClockwise", 3}),
                         RowName());

ByteBlock small_heic() {
    return heif_enc(ramps({96, 64}, false), {"-q", "90"});
}

ByteBlock cut(ByteBlock bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// The first property of `type` with the big-endian number at `offset` into it rewritten.
ByteBlock patched(const char (&type)[5], std::size_t offset, std::uint32_t value) {
    ByteBlock heif = small_heic();
    const std::optional<std::size_t> at = heif_property_offset(view_of(heif), type);
    EXPECT_TRUE(at.has_value()) << type;
    if (at) {
        put_big_endian(heif, *at + offset, value, 4);
    }
    return heif;
}

// The image-size property: version and flags, then width and height.
ByteBlock claiming_size(std::uint32_t width, std::uint32_t height) {
    ByteBlock heif = patched("ispe", 12, width);
    put_big_endian(heif, *heif_property_offset(view_of(heif), "ispe") + 16, height, 4);
    return heif;
}

// Pictures smaller than a coding tile are coded as one 64 × 64 tile, cut to size by a grid
// whose canvas, in the idat box, follows version, flags, rows and columns.
ByteBlock tiny_grid_heic() {
    return heif_enc(ramps({16, 12}, false), {"-q", "90"});
}

ByteBlock grid_claiming_width(std::uint32_t width) {
    ByteBlock heif = tiny_grid_heic();
    const std::optional<std::size_t> idat = heif_meta_box_offset(view_of(heif), "idat");
    EXPECT_TRUE(idat.has_value()) << "heif-enc wrote no grid";
    if (idat) {
        put_big_endian(heif, *idat + 8 + 4, width, 2);
    }
    return heif;
}

// The coded picture overwritten with noise after the file's boxes.
ByteBlock scrambled_picture_data() {
    ByteBlock heif = small_heic();
    for (std::size_t i = heif.size() / 2 + 60; i < heif.size(); ++i) {
        heif[i] = std::uint8_t(i * 37 + 11);
    }
    return heif;
}

struct HostileCase {
    const char* name;
    std::function<ByteBlock()> make;
    bool refused_by_header;  // the size guard or the box parser refuses it before decoding
    friend void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }
};

class HostileHeifTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileHeifTest, IsRefusedAsUndecodable) {
    const ByteBlock heif = GetParam().make();
    EXPECT_EQ(show_picture(view_of(heif), {600, 360}), nullptr);
    EXPECT_TRUE(decode_heif_for_box(view_of(heif), {600, 360}).isNull());
    if (GetParam().refused_by_header) {
        EXPECT_EQ(picture_size(view_of(heif)), QSize());
        EXPECT_EQ(qsize_of(heif_picture_size(view_of(heif))), QSize());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileHeifTest,
    ::testing::Values(
        HostileCase{"Empty", [] { return ByteBlock{}; }, true},
        HostileCase{"FileTypeBoxOnly", [] { return cut(small_heic(), 28); }, true},
        HostileCase{"CutInItsBoxes", [] { return cut(small_heic(), 200); }, true},
        HostileCase{"CutInItsPictureData",
                    [] { return cut(small_heic(), small_heic().size() - 40); }, false},
        HostileCase{"PictureDataScrambled", scrambled_picture_data, false},
        HostileCase{"DecoderConfigurationBoxTooShort", [] { return patched("hvcC", 0, 3); }, true},
        HostileCase{"DecoderConfigurationBoxOverrunningItsParent",
                    [] { return patched("hvcC", 0, 0x7FFFFFF0); }, true},
        HostileCase{"ClaimingAHundredThousandSquare", [] { return claiming_size(100000, 100000); },
                    true},
        HostileCase{"ClaimingASideWiderThanAnyPanorama", [] { return claiming_size(40000, 100); },
                    true},
        HostileCase{"ClaimingMoreThanTwoHundredMegapixels",
                    [] { return claiming_size(20000, 20000); }, true},
        HostileCase{"ClaimingZeroWidth", [] { return claiming_size(0, 64); }, true},
        // The grid's canvas is allocated at the size its own bytes give, whatever the picture
        // claims: 14441 × 12 here, gigabytes with a taller one.
        HostileCase{"GridCanvasWiderThanItsPicture", [] { return grid_claiming_width(14441); },
                    true}),
    RowName());

TEST(HeifDecoder, DecodesAGridOfOneTileAtItsCanvasSize) {
    const ByteBlock heif = tiny_grid_heic();
    EXPECT_EQ(qsize_of(heif_picture_size(view_of(heif))), QSize(16, 12));
    EXPECT_EQ(decode_heif_for_box(view_of(heif), {16, 12}).size(), QSize(16, 12));
}

TEST(HeifDecoder, RefusesAnEmptyOrAbsurdBox) {
    const ByteBlock heif = small_heic();
    EXPECT_TRUE(decode_heif_for_box(view_of(heif), {0, 30}).isNull());
    EXPECT_TRUE(decode_heif_for_box(view_of(heif), {100000, 100000}).isNull());
    EXPECT_FALSE(decode_heif_for_box(view_of(heif), {30, 20}).isNull());
}

}  // namespace
