#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "pictures/picture_decoder.h"
#include "pictures/structure/icon_directory.h"
#include "support/byte_fields.h"
#include "support/gif_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/row_name.h"

namespace {

ByteBlock saved_by_qt(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return ByteBlock(bytes.begin(), bytes.end());
}

QImage quadrants(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const PixelColour c = quadrant_colour(x, y, width, height);
            image.setPixel(x, y, qRgb(c.r, c.g, c.b));
        }
    }
    return image;
}

void expect_quadrants(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    EXPECT_EQ(image.pixel(w / 4, h / 4), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(w * 3 / 4, h / 4), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(w / 4, h * 3 / 4), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(w * 3 / 4, h * 3 / 4), qRgb(255, 255, 255));
}

// A picture whose left half is transparent.
QImage half_transparent(int side, QRgb colour) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < side; ++y) {
        for (int x = side / 2; x < side; ++x) {
            image.setPixel(x, y, colour);
        }
    }
    return image;
}

TEST(ShowPicture, BmpIsStretchedToTheBox) {
    const ByteBlock bmp = saved_by_qt(quadrants(40, 40), "BMP");
    const auto shown = show_picture(view_of(bmp), {80, 20});
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->animated());
    EXPECT_EQ(shown->frame().size(), QSize(80, 20));
    expect_quadrants(shown->frame());
}

TEST(ShowPicture, TiffShowsAsTheSamePicturesBmpDoes) {
    const QImage picture = quadrants(40, 40);
    const auto tiff = show_picture(view_of(saved_by_qt(picture, "TIFF")), {80, 20});
    const auto bmp = show_picture(view_of(saved_by_qt(picture, "BMP")), {80, 20});
    ASSERT_NE(tiff, nullptr);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(tiff->frame(), bmp->frame());
    expect_quadrants(tiff->frame());
}

TEST(ShowPicture, PngIsDecodedToTheBox) {
    const ByteBlock png = saved_by_qt(quadrants(40, 40), "PNG");
    const auto shown = show_picture(view_of(png), {80, 20});
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->animated());
    EXPECT_EQ(shown->frame().format(), QImage::Format_RGB32);
    expect_quadrants(shown->frame());
}

TEST(ShowPicture, TransparentPngKeepsItsTransparency) {
    const ByteBlock png = saved_by_qt(half_transparent(32, qRgb(255, 0, 0)), "PNG");
    const auto shown = show_picture(view_of(png), {64, 64});
    ASSERT_NE(shown, nullptr);
    const QImage& frame = shown->frame();
    EXPECT_EQ(frame.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(frame.pixel(10, 32), qRgba(0, 0, 0, 0));
    EXPECT_EQ(frame.pixel(50, 32), qRgb(255, 0, 0));
}

TEST(ShowPicture, JpegIsDecodedToTheBox) {
    const ByteBlock jpeg =
        make_jpeg({64, 64}, [](int x, int y) { return quadrant_colour(x, y, 64, 64); });
    const auto shown = show_picture(view_of(jpeg), {30, 50});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->frame().size(), QSize(30, 50));
    EXPECT_EQ(shown->frame().format(), QImage::Format_RGB32);
}

class IconTest : public ::testing::TestWithParam<bool> {};

TEST_P(IconTest, KeepsItsTransparency) {
    ByteBlock icon = saved_by_qt(half_transparent(32, qRgb(255, 0, 0)), "ICO");
    const bool cursor = GetParam();
    if (cursor) {
        icon[2] = 2;  // the same directory read as a cursor
    }
    const auto shown = show_picture(view_of(icon), {64, 64});
    ASSERT_NE(shown, nullptr);
    const QImage& frame = shown->frame();
    EXPECT_EQ(frame.size(), QSize(64, 64));
    EXPECT_TRUE(frame.hasAlphaChannel());
    EXPECT_EQ(qAlpha(frame.pixel(10, 32)), 0);
    EXPECT_EQ(frame.pixel(50, 32), qRgb(255, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(IconAndCursor, IconTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Cursor" : "Icon"; });

// Joins single-image icon files into one icon with several images.
ByteBlock joined_icon(const std::vector<ByteBlock>& singles) {
    const std::size_t count = singles.size();
    ByteBlock out = {0, 0, 1, 0, std::uint8_t(count), std::uint8_t(count >> 8)};
    ByteBlock data;
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * count);
    for (const ByteBlock& single : singles) {
        auto read32 = [&](std::size_t at) {
            return std::uint32_t(single[at]) | std::uint32_t(single[at + 1]) << 8 |
                   std::uint32_t(single[at + 2]) << 16 | std::uint32_t(single[at + 3]) << 24;
        };
        const std::uint32_t size = read32(6 + 8);
        const std::uint32_t from = read32(6 + 12);
        out.insert(out.end(), single.begin() + 6, single.begin() + 6 + 12);
        for (int i = 0; i < 4; ++i) {
            out.push_back(std::uint8_t(offset >> (8 * i)));
        }
        data.insert(data.end(), single.begin() + from, single.begin() + from + size);
        offset += size;
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

struct IconSizeCase {
    const char* name;
    QSize box;
    QRgb colour;
    friend void PrintTo(const IconSizeCase& row, std::ostream* out) { *out << row.name; }
};

class IconSizeTest : public ::testing::TestWithParam<IconSizeCase> {};

TEST_P(IconSizeTest, DrawsTheSmallestImageThatFillsTheBox) {
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(qRgb(0, 0, 255));
    QImage large(48, 48, QImage::Format_ARGB32);
    large.fill(qRgb(255, 0, 0));
    const ByteBlock icon = joined_icon({saved_by_qt(large, "ICO"), saved_by_qt(small, "ICO")});
    const auto shown = show_picture(view_of(icon), GetParam().box);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->frame().size(), GetParam().box);
    EXPECT_EQ(shown->frame().pixel(5, 5), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconSizeTest,
                         ::testing::Values(IconSizeCase{"Small", {16, 16}, qRgb(0, 0, 255)},
                                           IconSizeCase{"Between", {40, 20}, qRgb(255, 0, 0)},
                                           IconSizeCase{"Larger", {64, 64}, qRgb(255, 0, 0)}),
                         RowName());

const std::vector<PixelColour> kPalette = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {0, 0, 0}};

TEST(ShowPicture, StillGifIsAStillPicture) {
    const ByteBlock gif = make_gif(10, 6, kPalette, {{2, 0}});
    const auto shown = show_picture(view_of(gif), {20, 12});
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->animated());
    EXPECT_EQ(shown->frame().size(), QSize(20, 12));
    EXPECT_EQ(shown->frame().pixel(10, 6), qRgb(0, 255, 0));
}

TEST(ShowPicture, AnimatedGifPlaysAndReportsEachFrame) {
    const ByteBlock gif = make_gif(8, 8, kPalette, {{0, 2}, {1, 2}});
    std::unique_ptr<ShownPicture> shown;
    {
        // The player keeps a copy: the caller's bytes may go away at once.
        ByteBlock transient = gif;
        shown = show_picture(view_of(transient), {30, 20});
        std::fill(transient.begin(), transient.end(), 0);
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->animated());
    EXPECT_EQ(shown->frame().size(), QSize(30, 20));
    EXPECT_EQ(shown->frame().pixel(15, 10), qRgb(255, 0, 0));

    std::vector<QRgb> seen;
    QEventLoop loop;
    shown->on_frame_changed([&] {
        EXPECT_EQ(shown->frame().size(), QSize(30, 20));
        seen.push_back(shown->frame().pixel(15, 10));
        if (seen.size() == 3) {
            loop.quit();
        }
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    // Blue, then red again: it loops.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], qRgb(0, 0, 255));
    EXPECT_EQ(seen[1], qRgb(255, 0, 0));
    EXPECT_EQ(seen[2], qRgb(0, 0, 255));
}

TEST(ShowPicture, DestroyingAPlayingAnimationStopsIt) {
    const ByteBlock gif = make_gif(8, 8, kPalette, {{0, 1}, {1, 1}});
    int calls = 0;
    {
        const auto shown = show_picture(view_of(gif), {8, 8});
        ASSERT_NE(shown, nullptr);
        shown->on_frame_changed([&] { ++calls; });
    }
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(calls, 0);
}

struct NothingCase {
    const char* name;
    ByteBlock bytes;
    QSize box;
    friend void PrintTo(const NothingCase& row, std::ostream* out) { *out << row.name; }
};

class NoPictureTest : public ::testing::TestWithParam<NothingCase> {};

TEST_P(NoPictureTest, GivesNoPicture) {
    EXPECT_EQ(show_picture(view_of(GetParam().bytes), GetParam().box), nullptr);
}

ByteBlock truncated(ByteBlock bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

// A BMP whose header claims 60000 x 60000 pixels: ten gigabytes once decoded.
ByteBlock red_icon() {
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    return saved_by_qt(red, "ICO");
}

// A real one-image icon whose header declares `count` images.
ByteBlock icon_declaring(int count) {
    ByteBlock icon = red_icon();
    icon[4] = std::uint8_t(count);
    icon[5] = std::uint8_t(count >> 8);
    return icon;
}

// A real icon whose only image lies partly past the end of the file.
ByteBlock icon_reaching_past_its_end() {
    ByteBlock icon = red_icon();
    icon[6 + 8] += 1;  // one byte more than there is
    return icon;
}

ByteBlock huge_bmp() {
    ByteBlock bmp = saved_by_qt(quadrants(8, 8), "BMP");
    for (const std::size_t at : {std::size_t{18}, std::size_t{22}}) {
        bmp[at] = 0x60;
        bmp[at + 1] = 0xEA;
    }
    return bmp;
}

// A BMP's file header and the size of its information header, whose other fields and the
// `data` bytes of pixels after it are all `fill`.
ByteBlock bmp_file(std::uint32_t information_header, std::size_t data, std::uint8_t fill) {
    const std::uint32_t pixels_at = 14 + information_header;
    ByteBlock bmp(pixels_at + data, fill);
    bmp[0] = 'B';
    bmp[1] = 'M';
    put_little_endian(bmp, 2, std::uint32_t(bmp.size()), 4);
    put_little_endian(bmp, 6, 0, 4);
    put_little_endian(bmp, 10, pixels_at, 4);
    put_little_endian(bmp, 14, information_header, 4);
    return bmp;
}

// The bytes of a 24-bit BMP, `width` pixels wide and `rows` high (negative: stored top row
// first), with `data` bytes of pixels after its header, whatever the rows would need.
ByteBlock bmp_declaring(std::int32_t width, std::int32_t rows, std::size_t data) {
    ByteBlock bmp = bmp_file(40, data, 0x40);
    put_little_endian(bmp, 18, std::uint32_t(width), 4);
    put_little_endian(bmp, 22, std::uint32_t(rows), 4);
    put_little_endian(bmp, 26, 1, 2);
    put_little_endian(bmp, 28, 24, 2);
    std::fill(bmp.begin() + 30, bmp.begin() + 54, 0);  // uncompressed; sizes and colours unsaid
    return bmp;
}

// A BMP with the oldest (OS/2) information header, whose sides are 16-bit, in 24-bit rows.
ByteBlock os2_bmp(std::uint16_t width, std::uint16_t rows) {
    const std::size_t row_bytes = (std::size_t{width} * 3 + 3) / 4 * 4;
    ByteBlock bmp = bmp_file(12, row_bytes * rows, 0x80);
    put_little_endian(bmp, 18, width, 2);
    put_little_endian(bmp, 20, rows, 2);
    put_little_endian(bmp, 22, 1, 2);
    put_little_endian(bmp, 24, 24, 2);
    return bmp;
}

// A TIFF whose first directory claims 60000 x 60000 pixels (its width and length tags, written
// by Qt as 32-bit values, are rewritten in place).
ByteBlock huge_tiff() {
    ByteBlock tiff = saved_by_qt(quadrants(8, 8), "TIFF");
    const std::size_t directory =
        tiff[4] | tiff[5] << 8 | tiff[6] << 16 | std::size_t{tiff[7]} << 24;
    const std::size_t entries = tiff[directory] | tiff[directory + 1] << 8;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + 12 * i;
        const int tag = tiff[entry] | tiff[entry + 1] << 8;
        if (tag == 256 || tag == 257) {  // image width, image length
            const int type = tiff[entry + 2];
            tiff[entry + 8] = 0x60;
            tiff[entry + 9] = 0xEA;
            if (type == 4) {  // a long
                tiff[entry + 10] = 0;
                tiff[entry + 11] = 0;
            }
        }
    }
    return tiff;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, NoPictureTest,
    ::testing::Values(
        NothingCase{"Empty", {}, {600, 360}},
        NothingCase{"PngCut", truncated(saved_by_qt(quadrants(8, 8), "PNG"), 40), {600, 360}},
        NothingCase{"Text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, {600, 360}},
        NothingCase{"BmpSignatureOnly", {'B', 'M', 0, 0, 0, 0, 0, 0}, {600, 360}},
        NothingCase{"BmpCut", truncated(saved_by_qt(quadrants(8, 8), "BMP"), 20), {600, 360}},
        NothingCase{"BmpClaimingHugeSize", huge_bmp(), {600, 360}},
        // Qt's reader would decode both as far as they go, the second row by row through
        // thirty million rows that are not there.
        NothingCase{"BmpMissingItsLastRow", bmp_declaring(8, 8, 24 * 7), {600, 360}},
        NothingCase{"BmpOfAHundredBytesDeclaringThirtyMillionRows",
                    bmp_declaring(1, -30'000'000, 64),
                    {600, 360}},
        NothingCase{"GifSignatureOnly", {'G', 'I', 'F', '8', '9', 'a'}, {600, 360}},
        NothingCase{"IconDirectoryOnly", {0, 0, 1, 0, 1, 0}, {600, 360}},
        // 65535 entries: Qt's reader would walk them all, warning for each.
        NothingCase{"IconDeclaringMoreImagesThanItHolds", icon_declaring(65535), {600, 360}},
        NothingCase{"IconWithMoreImagesThanAnyIcon",
                    joined_icon(std::vector<ByteBlock>(kMostIconImages + 1, red_icon())),
                    {600, 360}},
        NothingCase{"IconImageReachingPastTheEnd", icon_reaching_past_its_end(), {600, 360}},
        NothingCase{"TiffHeaderOnly", {'I', 'I', 42, 0, 8, 0, 0, 0}, {600, 360}},
        NothingCase{"TiffCut", truncated(saved_by_qt(quadrants(64, 64), "TIFF"), 200), {600, 360}},
        NothingCase{"TiffClaimingHugeSize", huge_tiff(), {600, 360}},
        NothingCase{"EmptyBox", saved_by_qt(quadrants(8, 8), "BMP"), {0, 0}}),
    RowName());

// Some writers leave out the padding of the last row; the picture is all there. One byte less
// and it is not.
TEST(ShowPicture, BmpWithoutItsLastRowsPaddingShows) {
    const ByteBlock whole = bmp_declaring(7, 7, 24 * 7);
    const ByteBlock unpadded = truncated(whole, whole.size() - 3);
    EXPECT_NE(show_picture(view_of(unpadded), {7, 7}), nullptr);
    EXPECT_EQ(picture_size(view_of(unpadded)), QSize(7, 7));
    const ByteBlock cut = truncated(whole, whole.size() - 4);
    EXPECT_EQ(show_picture(view_of(cut), {7, 7}), nullptr);
    EXPECT_FALSE(picture_size(view_of(cut)).isValid());
}

int qt_warnings = 0;

// Qt's reader warns for each directory entry it cannot follow; none may be reached.
TEST(ShowPicture, AHostileIconDirectoryIsRefusedBeforeQtsReaderWalksIt) {
    qt_warnings = 0;
    const QtMessageHandler earlier = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString&) { ++qt_warnings; });
    const ByteBlock icon = icon_declaring(65535);
    EXPECT_EQ(show_picture(view_of(icon), {600, 360}), nullptr);
    EXPECT_FALSE(picture_size(view_of(icon)).isValid());
    qInstallMessageHandler(earlier);
    EXPECT_EQ(qt_warnings, 0);
}

struct SizeCase {
    const char* name;
    ByteBlock bytes;
    QSize size;
    friend void PrintTo(const SizeCase& row, std::ostream* out) { *out << row.name; }
};

class PictureSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSizeTest, IsReadFromTheHeaderAsThePictureStands) {
    EXPECT_EQ(picture_size(view_of(GetParam().bytes)), GetParam().size);
}

ByteBlock two_size_icon() {
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    QImage large(48, 32, QImage::Format_ARGB32);
    large.fill(Qt::red);
    return joined_icon({saved_by_qt(small, "ICO"), saved_by_qt(large, "ICO")});
}

ByteBlock sideways_jpeg() {
    return make_jpeg({64, 48, JpegKind::baseline, 90, 6}, [](int, int) {
        return PixelColour{1, 2, 3};
    });
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PictureSizeTest,
    ::testing::Values(
        SizeCase{"Bmp", saved_by_qt(quadrants(40, 30), "BMP"), {40, 30}},
        SizeCase{"BmpTopRowFirst", bmp_declaring(7, -7, 24 * 7), {7, 7}},
        SizeCase{"BmpOs2Header", os2_bmp(5, 3), {5, 3}},
        SizeCase{"Gif", make_gif(10, 6, kPalette, {{2, 0}}), {10, 6}},
        SizeCase{"IconLargestImage", two_size_icon(), {48, 32}},
        SizeCase{"JpegTurnedByExif", sideways_jpeg(), {48, 64}},
        SizeCase{"Png", saved_by_qt(quadrants(40, 30), "PNG"), {40, 30}},
        SizeCase{"Tiff", saved_by_qt(quadrants(40, 30), "TIFF"), {40, 30}},
        SizeCase{"PngSignatureOnly", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, QSize()},
        SizeCase{"JpegSignatureOnly", {0xFF, 0xD8, 0xFF, 0xD9, 0, 0}, QSize()}),
    RowName());

}  // namespace
