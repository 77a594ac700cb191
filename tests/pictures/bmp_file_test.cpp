#include <gtest/gtest.h>

#include <QImage>

#include "library/bmp_file.h"
#include "support/row_name.h"

namespace {

std::uint32_t read_le(const ByteBlock& b, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | b[at + static_cast<std::size_t>(i)];
    }
    return value;
}

ByteBlock encode(const QImage& image) {
    return encode_bmp24(image.width(), image.height(), image.constBits(),
                        static_cast<std::size_t>(image.bytesPerLine()));
}

struct Field {
    const char* name;
    std::size_t offset;
    int size;
    std::uint32_t value;
};

TEST(BmpFile, ThreeByTwoHeaderAndPaddedBottomUpRows) {
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb top[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    const QRgb bottom[] = {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9)};
    for (int x = 0; x < 3; ++x) {
        image.setPixel(x, 0, top[x]);
        image.setPixel(x, 1, bottom[x]);
    }
    const ByteBlock bmp = encode(image);
    // A row is 9 bytes of pixels and 3 of padding.
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    const Field fields[] = {{"signature", 0, 2, 'B' | 'M' << 8},
                            {"file size", 2, 4, 78},
                            {"reserved", 6, 4, 0},
                            {"pixel offset", 10, 4, 54},
                            {"header size", 14, 4, 40},
                            {"width", 18, 4, 3},
                            {"height", 22, 4, 2},
                            {"planes", 26, 2, 1},
                            {"bits per pixel", 28, 2, 24},
                            {"compression", 30, 4, 0},
                            {"image size", 34, 4, 24},
                            {"horizontal resolution", 38, 4, 0},
                            {"vertical resolution", 42, 4, 0},
                            {"colours used", 46, 4, 0},
                            {"important colours", 50, 4, 0}};
    for (const Field& field : fields) {
        EXPECT_EQ(read_le(bmp, field.offset, field.size), field.value) << field.name;
    }
    const ByteBlock pixels(bmp.begin() + 54, bmp.end());
    EXPECT_EQ(pixels, (ByteBlock{3, 2, 1,   6, 5,   4, 9,   8, 7, 0, 0, 0,  // bottom row first, BGR
                                 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}));
}

TEST(BmpFile, FrameSizeAndRoundTripThroughAReader) {
    QImage frame(600, 433, QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            frame.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        }
    }
    const ByteBlock bmp = encode(frame);
    ASSERT_EQ(bmp.size(), 779454u);
    EXPECT_EQ(read_le(bmp, 34, 4), 779400u);
    const QImage read = QImage::fromData(bmp.data(), static_cast<int>(bmp.size()), "BMP");
    ASSERT_EQ(read.size(), frame.size());
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), frame);
}

TEST(BmpFile, StrideWiderThanTheRowIsHonoured) {
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    const QImage part = image.copy(1, 0, 2, 3);
    const std::size_t stride = static_cast<std::size_t>(image.bytesPerLine());
    const ByteBlock from_view = encode_bmp24(2, 3, image.constBits() + 4, stride);
    EXPECT_EQ(from_view, encode(part));
}

struct InvalidCase {
    const char* name;
    int width, height;
    std::size_t stride;
    friend void PrintTo(const InvalidCase& row, std::ostream* out) { *out << row.name; }
};

class BmpInvalidTest : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(BmpInvalidTest, GivesAnEmptyBlockWithoutAllocating) {
    const std::uint8_t pixels[16] = {};
    const InvalidCase& c = GetParam();
    EXPECT_TRUE(encode_bmp24(c.width, c.height, pixels, c.stride).empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpInvalidTest,
                         ::testing::Values(InvalidCase{"ZeroWidth", 0, 1, 16},
                                           InvalidCase{"ZeroHeight", 1, 0, 16},
                                           InvalidCase{"NegativeHeight", 1, -1, 16},
                                           InvalidCase{"StrideTooShort", 4, 1, 15},
                                           // Past 4 GB, which BMP's 32-bit size fields cannot hold.
                                           InvalidCase{"TooBigForBmp", 40000, 40000, 160000}),
                         RowName());

}  // namespace
