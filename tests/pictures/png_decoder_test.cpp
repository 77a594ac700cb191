// PNG pictures of every colour type, depth and interlacing, decoded straight to the box, against
// an independent reference: Qt's own reader at full size, then a plain area average.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <functional>
#include <vector>

#include "support/png_fixture.h"
#include "support/qt_decoders.h"
#include "support/row_name.h"

namespace {

// Few enough colours for a palette (4 × 4 × 3 colours, 3 alphas), with edges everywhere so a
// misplaced row or column shows.
QRgb pattern(int x, int y, int width, int height, bool translucent) {
    // Red and green step through 0, 85, 170 and 255 by quarters of the width and height, blue
    // through 0, 127 and 254, alpha through three values when translucent; in a 29 × 31 picture,
    // (20, 10) gives red 170 (80 / 29 is 2), green 85, blue 0 and alpha 0.
    const int alphas[] = {255, 160, 0};
    return qRgba(x * 4 / width * 85, y * 4 / height * 85, (x + y) % 3 * 127,
                 translucent ? alphas[(x / 3 + y / 5) % 3] : 255);
}

ByteBlock png_of(const PngFixture& fixture, bool translucent) {
    return make_png(fixture, [&](int x, int y) {
        return pattern(x, y, fixture.width, fixture.height, translucent);
    });
}

// A failed save only marks the test failed and returns the bytes so far, which the variant test's
// empty check then stops.
ByteBlock saved_by_qt(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return ByteBlock(bytes.begin(), bytes.end());
}

// 29 × 31 through Qt's writer in the given format; the pattern is translucent only when that
// format has an alpha channel.
ByteBlock qt_png(QImage::Format format) {
    QImage image(29, 31, format);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, pattern(x, y, 29, 31, image.hasAlphaChannel()));
        }
    }
    return saved_by_qt(image);
}

// The mean of the premultiplied source area each box pixel covers, in doubles.
QImage reference(const ByteBlock& png, QSize box) {
    // Each box pixel covers sx × sy source pixels, and each source pixel it overlaps counts by the
    // overlap's area. From 29 wide into 15, sx is 1.9333 and box column 1 spans 1.9333 to 3.8667,
    // taking 0.0667 of column 1, all of column 2 and 0.8667 of column 3, which add up to sx.
    QImage full;
    EXPECT_TRUE(full.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
    // Premultiplied so a transparent pixel's colour adds nothing to the average.
    full = full.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double sx = double(full.width()) / box.width();
    const double sy = double(full.height()) / box.height();
    QImage out(box, QImage::Format_ARGB32_Premultiplied);
    for (int ty = 0; ty < box.height(); ++ty) {
        for (int tx = 0; tx < box.width(); ++tx) {
            double sums[4] = {};
            const double x0 = tx * sx, x1 = x0 + sx, y0 = ty * sy, y1 = y0 + sy;
            // Checking the height as well as y1 keeps rounding in y1 from reading a row past the
            // picture.
            for (int y = int(y0); y < full.height() && y < y1; ++y) {
                const double wy = std::min(y1, y + 1.0) - std::max(y0, double(y));
                for (int x = int(x0); x < full.width() && x < x1; ++x) {
                    const double w = wy * (std::min(x1, x + 1.0) - std::max(x0, double(x)));
                    const QRgb p = full.pixel(x, y);
                    sums[0] += w * qRed(p);
                    sums[1] += w * qGreen(p);
                    sums[2] += w * qBlue(p);
                    sums[3] += w * qAlpha(p);
                }
            }
            // The weights add up to sx × sy, so dividing by it gives the mean and + 0.5 rounds it;
            // when enlarging, one source pixel can cover the whole box pixel and is copied.
            const double area = sx * sy;
            out.setPixel(tx, ty,
                         qRgba(int(sums[0] / area + 0.5), int(sums[1] / area + 0.5),
                               int(sums[2] / area + 0.5), int(sums[3] / area + 0.5)));
        }
    }
    return out;
}

// Exact area averages meet the reference's doubles within one step of rounding.
constexpr int kTolerance = 1;

// Keeps the largest difference of any channel and where it lies, so a failure is one line naming
// the worst pixel instead of one per pixel.
void expect_matches(const QImage& decoded, const QImage& expected) {
    ASSERT_EQ(decoded.size(), expected.size());
    int worst = 0;
    QPoint where;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = decoded.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            for (const int difference : {qRed(a) - qRed(b), qGreen(a) - qGreen(b),
                                         qBlue(a) - qBlue(b), qAlpha(a) - qAlpha(b)}) {
                if (std::abs(difference) > worst) {
                    worst = std::abs(difference);
                    where = {x, y};
                }
            }
        }
    }
    EXPECT_LE(worst, kTolerance) << "at " << where.x() << "," << where.y() << ": " << std::hex
                                 << decoded.pixel(where) << " instead of " << expected.pixel(where);
}

struct VariantCase {
    const char* name;
    std::function<ByteBlock()> png;
    QSize box;
    // Which format the decoder must return: premultiplied ARGB when true, RGB32 when false; the
    // palette rows expect premultiplied even with every alpha at 255.
    bool transparent;
    friend void PrintTo(const VariantCase& row, std::ostream* out) { *out << row.name; }
};

class PngVariantTest : public ::testing::TestWithParam<VariantCase> {};

TEST_P(PngVariantTest, DecodesToTheAreaAverageOfItsPixels) {
    const ByteBlock png = GetParam().png();
    ASSERT_FALSE(png.empty());
    const QImage decoded = decode_png_for_box(view_of(png), GetParam().box);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.format(),
              GetParam().transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    expect_matches(decoded, reference(png, GetParam().box));
}

PngFixture kind(PngKind kind, int bit_depth = 8, bool interlaced = false) {
    PngFixture fixture;
    fixture.kind = kind;
    fixture.bit_depth = bit_depth;
    fixture.interlaced = interlaced;
    return fixture;
}

PngFixture sized_fixture(PngFixture fixture, int width, int height) {
    fixture.width = width;
    fixture.height = height;
    return fixture;
}

PngFixture with_transparent(PngFixture fixture, QRgb colour) {
    fixture.transparent_colour = colour;
    return fixture;
}

// Captures the fixture by value, so the lambda stays valid after the call and the PNG is built
// only when the test runs.
auto made(PngFixture fixture, bool translucent = false) {
    return [=] { return png_of(fixture, translucent); };
}

const QSize kSmaller{15, 9};

// A one-row interlaced file leaves Adam7 passes 3, 5 and 7 without rows, and a one-column one
// leaves passes 2, 4 and 6 without columns. A transparent colour makes the expected format
// premultiplied ARGB even for RGB and grey files.
INSTANTIATE_TEST_SUITE_P(
    Variants, PngVariantTest,
    ::testing::Values(
        VariantCase{"RgbByQt", [] { return qt_png(QImage::Format_RGB32); }, kSmaller, false},
        VariantCase{"ArgbByQt", [] { return qt_png(QImage::Format_ARGB32); }, kSmaller, true},
        VariantCase{"Rgb64ByQt", [] { return qt_png(QImage::Format_RGBA64); }, kSmaller, true},
        VariantCase{"Grey16ByQt", [] { return qt_png(QImage::Format_Grayscale16); }, kSmaller,
                    false},
        VariantCase{"Rgb8", made(kind(PngKind::rgb)), kSmaller, false},
        VariantCase{"Rgb16", made(kind(PngKind::rgb, 16)), kSmaller, false},
        VariantCase{"Rgba8", made(kind(PngKind::rgba), true), kSmaller, true},
        VariantCase{"Rgba16", made(kind(PngKind::rgba, 16), true), kSmaller, true},
        VariantCase{"Grey8", made(kind(PngKind::grey)), kSmaller, false},
        VariantCase{"Grey16", made(kind(PngKind::grey, 16)), kSmaller, false},
        VariantCase{"GreyAlpha8", made(kind(PngKind::grey_alpha), true), kSmaller, true},
        VariantCase{"GreyAlpha16", made(kind(PngKind::grey_alpha, 16), true), kSmaller, true},
        VariantCase{"Palette", made(kind(PngKind::palette)), kSmaller, true},
        VariantCase{"PaletteTranslucent", made(kind(PngKind::palette), true), kSmaller, true},
        VariantCase{"RgbWithTransparentColour",
                    made(with_transparent(kind(PngKind::rgb), qRgb(0, 0, 0))), kSmaller, true},
        VariantCase{"Grey16WithTransparentColour",
                    made(with_transparent(kind(PngKind::grey, 16), qRgb(85, 85, 85))), kSmaller,
                    true},
        VariantCase{"InterlacedRgb", made(kind(PngKind::rgb, 8, true)), kSmaller, false},
        VariantCase{"InterlacedRgba16", made(kind(PngKind::rgba, 16, true), true), kSmaller, true},
        VariantCase{"InterlacedPalette", made(kind(PngKind::palette, 8, true), true), kSmaller,
                    true},
        VariantCase{"InterlacedSingleRow", made(sized_fixture(kind(PngKind::rgb, 8, true), 13, 1)),
                    QSize(5, 1), false},
        VariantCase{"InterlacedSingleColumn",
                    made(sized_fixture(kind(PngKind::grey, 8, true), 1, 13)), QSize(1, 4), false},
        VariantCase{"Enlarged", made(kind(PngKind::rgba), true), QSize(80, 50), true},
        VariantCase{"SameSize", made(kind(PngKind::rgb)), QSize(37, 23), false}),
    RowName());

TEST(PngPictureSize, IsReadFromTheHeader) {
    const ByteBlock png = png_of(sized_fixture(kind(PngKind::rgb, 8, true), 123, 45), false);
    EXPECT_EQ(qsize_of(png_picture_size(view_of(png))), QSize(123, 45));
}

// Small files that ask for far more memory or time than a picture may take, or are broken.
struct HostileCase {
    const char* name;
    std::function<ByteBlock()> png;
    friend void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }
};

class HostilePngTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePngTest, IsRefusedAsUndecodable) {
    const ByteBlock png = GetParam().png();
    // Each row must give a null QImage, not a partial picture, even for a box as large as 600 ×
    // 360.
    EXPECT_TRUE(decode_png_for_box(view_of(png), QSize(600, 360)).isNull());
}

ByteBlock plain() {
    return png_of(kind(PngKind::rgb), false);
}

ByteBlock sized(PngFixture fixture, std::uint32_t width, std::uint32_t height) {
    ByteBlock png = png_of(fixture, false);
    set_png_size(png, width, height);
    return png;
}

// Keeps at most all but the last 20 bytes, so even a large keep leaves the file's end missing; 8
// keeps only the signature and 20 stops inside IHDR's data.
ByteBlock cut(std::size_t keep) {
    ByteBlock png = plain();
    png.resize(std::min(keep, png.size() - 20));
    return png;
}

// The image data changed in place; with `mend` its CRC is made right again, so only zlib sees
// the damage.
ByteBlock damaged_idat(std::function<void(std::uint8_t*, std::size_t)> damage, bool mend) {
    ByteBlock png = plain();
    const ChunkPlace idat = first_idat(png);
    // idat.data is the offset of the chunk's data and idat.length its size, so damage sees only
    // the compressed stream.
    damage(png.data() + idat.data, idat.length);
    // Without mend the chunk's CRC no longer matches its data.
    if (mend) {
        mend_crc(png, idat);
    }
    return png;
}

// A 64 × 64 picture whose single IDAT chunk inflates to 64 megabytes of zeros.
ByteBlock idat_bomb() {
    // 64 × 64 RGB needs 64 rows of one filter byte plus 192 sample bytes, 12352 bytes in all,
    // while the new chunk inflates to 64 << 20, that is 67108864 bytes.
    ByteBlock png = png_of(sized_fixture(kind(PngKind::rgb), 64, 64), false);
    const ChunkPlace idat = first_idat(png);
    // Copies up to the old IDAT's length field, which starts 8 bytes before its data.
    ByteBlock out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(idat.data - 8));
    const ByteBlock bomb = png_chunk("IDAT", deflated_zeros(std::size_t{64} << 20));
    out.insert(out.end(), bomb.begin(), bomb.end());
    // Resumes after the old chunk's 4-byte CRC, so the chunks after IDAT stay.
    out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(idat.data + idat.length + 4),
               png.end());
    return out;
}

// Ten gigapixels is 100000 × 100000, and 12000 × 12000 RGBA at 8 bits is 576000000 bytes of
// samples. ZlibHeaderWrong zeroes the first byte, whose low four bits name the method, 8 for
// deflate; ZlibBlockTypeReserved fills the stream from byte 2, its first deflate block, with ones,
// so the block's type bits read 11, the reserved type.
INSTANTIATE_TEST_SUITE_P(
    Files, HostilePngTest,
    ::testing::Values(
        HostileCase{"ClaimsTenGigapixels", [] { return sized({}, 100000, 100000); }},
        HostileCase{"ClaimsAWidthPastTheRowLimit", [] { return sized({}, 300000, 1); }},
        HostileCase{"InterlacedPastItsBuffer",
                    [] { return sized(kind(PngKind::rgba, 8, true), 12000, 12000); }},
        HostileCase{"ClaimsZeroWidth", [] { return sized({}, 0, 23); }},
        HostileCase{"SignatureOnly", [] { return cut(8); }},
        HostileCase{"CutInTheHeader", [] { return cut(20); }},
        HostileCase{"CutInTheImageData", [] { return cut(plain().size() / 2); }},
        HostileCase{
            "ImageDataCrcWrong",
            [] { return damaged_idat([](std::uint8_t* d, std::size_t) { d[3] ^= 1; }, false); }},
        HostileCase{
            "ZlibHeaderWrong",
            [] { return damaged_idat([](std::uint8_t* d, std::size_t) { d[0] = 0; }, true); }},
        HostileCase{"ZlibBlockTypeReserved",
                    [] {
                        return damaged_idat(
                            [](std::uint8_t* d, std::size_t n) { std::fill(d + 2, d + n, 0xFF); },
                            true);
                    }},
        HostileCase{"NoImageData",
                    [] {
                        ByteBlock png = plain();
                        const ChunkPlace idat = first_idat(png);
                        // The chunk type sits in the 4 bytes before its data; renaming it and
                        // mending the CRC, which covers the type, leaves a well-formed file with
                        // no IDAT at all.
                        std::memcpy(png.data() + idat.data - 4, "tEXt", 4);
                        mend_crc(png, idat);
                        return png;
                    }}),
    RowName());

TEST(PngBomb, ImageDataThatInflatesPastThePictureIsReadOnlyAsFarAsItsRows) {
    // Rows of zeros are black with filter type 0; the other 64 megabytes are never inflated.
    const QImage decoded = decode_png_for_box(view_of(idat_bomb()), kSmaller);
    ASSERT_FALSE(decoded.isNull());
    // Zero samples under filter type 0 are black, so any box of this picture is all black.
    QImage black(kSmaller, QImage::Format_RGB32);
    black.fill(qRgb(0, 0, 0));
    EXPECT_EQ(decoded, black);
}

// Ancillary chunks that would inflate to tens of megabytes are skipped or dropped, and the
// picture shows as if they were not there.
struct BombCase {
    const char* name;
    std::function<ByteBlock()> chunk;
    friend void PrintTo(const BombCase& row, std::ostream* out) { *out << row.name; }
};

class AncillaryBombTest : public ::testing::TestWithParam<BombCase> {};

TEST_P(AncillaryBombTest, IsIgnored) {
    // The same file without the extra chunk gives the expected picture, so the chunk must change
    // nothing.
    const ByteBlock png = plain();
    const ByteBlock bombed = with_chunk_after_header(png, GetParam().chunk());
    const QImage expected = decode_png_for_box(view_of(png), kSmaller);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(decode_png_for_box(view_of(bombed), kSmaller), expected);
}

// Keyword, a zero byte ending it, a method byte of 0 for deflate, then the stream: the layout that
// zTXt and iCCP share.
ByteBlock compressed_chunk_data(const std::string& keyword, std::size_t inflated) {
    ByteBlock data(keyword.begin(), keyword.end());
    data.push_back(0);  // end of the keyword
    data.push_back(0);  // compression method: deflate
    const ByteBlock zeros = deflated_zeros(inflated);
    data.insert(data.end(), zeros.begin(), zeros.end());
    return data;
}

// vpAg's lowercase first letter marks it ancillary, and its 4 MiB of sevens are stored raw, so
// that row tests size alone, not inflation.
INSTANTIATE_TEST_SUITE_P(
    Chunks, AncillaryBombTest,
    ::testing::Values(
        BombCase{"CompressedText",
                 [] {
                     return png_chunk("zTXt",
                                      compressed_chunk_data("Comment", std::size_t{64} << 20));
                 }},
        BombCase{
            "ColourProfile",
            [] { return png_chunk("iCCP", compressed_chunk_data("ICC", std::size_t{64} << 20)); }},
        BombCase{"UnknownChunk",
                 [] { return png_chunk("vpAg", ByteBlock(std::size_t{4} << 20, 7)); }}),
    RowName());

}  // namespace
