// The encoders other programs get the frame through: each format decodes, by its own library,
// to the picture's pixels (exactly for PNG and WebP, closely for JPEG), in the settings chosen.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>

#include "assets/builtin_pictures.h"
#include "pictures/picture_encoding.h"
#include "support/library_decoded.h"
#include "support/png_fixture.h"
#include "support/row_name.h"

namespace {

// A photo at the frame's size, with a sharp-edged block of pure colours such as the captions
// have, where JPEG's errors are largest.
QImage frame_sized_photo() {
    const std::span<const std::uint8_t> jpeg = assets::default_picture_2();
    QImage photo;
    photo.loadFromData(jpeg.data(), static_cast<int>(jpeg.size()), "JPEG");
    photo = photo.scaled(600, 433).convertToFormat(QImage::Format_RGB32);
    for (int y = 350; y < 420; ++y) {
        for (int x = 20; x < 580; ++x) {
            photo.setPixel(x, y, (x / 7 + y / 5) % 2 ? qRgb(255, 255, 255) : qRgb(200, 0, 0));
        }
    }
    return photo;
}

struct EncodingCase {
    const char* name;
    PictureEncoding encoding;
    QImage (*decode)(ByteView);
    // Differences of any colour channel allowed after the round trip.
    int largest_difference;
    double mean_difference;
    friend void PrintTo(const EncodingCase& row, std::ostream* out) { *out << row.name; }
};

class EncodedPicture : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodedPicture, DecodesByItsOwnLibraryToThePicturesPixels) {
    const QImage photo = frame_sized_photo();
    const ByteBlock bytes = encode_picture(photo, GetParam().encoding);
    const QImage decoded = GetParam().decode(bytes);
    ASSERT_FALSE(decoded.isNull());
    ASSERT_EQ(decoded.size(), photo.size());
    const ChannelDifference difference = channel_difference(decoded, photo);
    EXPECT_LE(difference.largest, GetParam().largest_difference);
    EXPECT_LE(difference.mean, GetParam().mean_difference);
}

INSTANTIATE_TEST_SUITE_P(
    PictureEncoding, EncodedPicture,
    testing::Values(EncodingCase{"Png", PictureEncoding::png, png_decoded_by_libpng, 0, 0},
                    EncodingCase{"LosslessWebp", PictureEncoding::webp, webp_decoded_by_libwebp, 0,
                                 0},
                    // Quality 92 with halved chroma: red on white, JPEG's worst case, covers a
                    // seventh of the picture and takes most of these.
                    EncodingCase{"Jpeg", PictureEncoding::jpeg, jpeg_decoded_by_libjpeg, 110, 4.5}),
    RowName());

TEST(PictureEncoding, PngIsDeflatedAtTheFastestLevelNotStored) {
    const QImage photo = frame_sized_photo();
    const ByteBlock png = encode_picture(photo, PictureEncoding::png);
    const ChunkPlace data = first_idat(png);
    ASSERT_GE(data.length, 2u);
    // The zlib header's FLEVEL bits: 0 is "fastest", which level 1 writes (and which a stored
    // stream would also claim, so the size rules that out).
    EXPECT_EQ(png.at(data.data + 1) >> 6, 0);
    EXPECT_LT(png.size(), 600u * 433u * 3u / 2u);
}

TEST(PictureEncoding, JpegIsJfifAtQuality92) {
    const ByteBlock jpeg = encode_picture(frame_sized_photo(), PictureEncoding::jpeg);
    ASSERT_GE(jpeg.size(), 100u);
    // SOI, then the JFIF APP0 segment.
    EXPECT_EQ(jpeg[2], 0xFF);
    EXPECT_EQ(jpeg[3], 0xE0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(jpeg.data()) + 6, 5),
              std::string("JFIF\0", 5));
    // The luminance quantisers are libjpeg's standard table scaled for quality 92 (by 16/100,
    // rounded): they add up to 592, where quality 91 gives 667 and 93 gives 518.
    const auto dqt = std::ranges::search(jpeg, std::array<std::uint8_t, 2>{0xFF, 0xDB});
    ASSERT_FALSE(dqt.empty());
    const std::size_t table = static_cast<std::size_t>(dqt.begin() - jpeg.begin()) + 4;
    ASSERT_EQ(jpeg.at(table), 0);  // 8-bit table 0, the luminance one
    int sum = 0;
    for (std::size_t i = 1; i <= 64; ++i) {
        sum += jpeg.at(table + i);
    }
    EXPECT_EQ(sum, 592);
}

TEST(PictureEncoding, ANullPictureEncodesToNothing) {
    for (const PictureEncoding encoding :
         {PictureEncoding::png, PictureEncoding::jpeg, PictureEncoding::webp}) {
        EXPECT_TRUE(encode_picture(QImage(), encoding).empty());
    }
}

}  // namespace
