// The frame's description in the files other programs get: every format, from Qt's writers and
// from the program's own encoders, read back by exiftool from each field it goes in, and the file
// still read cleanly by the format's own library, whatever the captions hold.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QStringList>

#include "frame/alt_text.h"
#include "pictures/picture_description.h"
#include "pictures/picture_encoding.h"
#include "pictures/qt_pixels.h"
#include "support/described_file.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "support/webp_fixture.h"

namespace {

// Builds an opaque 600 × 433 picture whose channels follow the coordinates, so each row and column
// differs from its neighbours; at (300, 200) the pixel is qRgb(44, 200, 244), since 300 % 256 is
// 44 and 500 % 256 is 244.
QImage frame_sized_picture() {
    QImage picture(600, 433, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        }
    }
    return picture;
}

// Copies the char8_t code units of a u8 literal byte for byte into a std::string, which cannot
// take char8_t text directly; nothing is checked, so any bytes pass through as written.
std::string utf8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}

// PrintTo makes gtest print the row's name in place of the caption's raw bytes.
struct HostileCaption {
    const char* name;
    std::string caption;
    friend void PrintTo(const HostileCaption& row, std::ostream* out) { *out << row.name; }
};

// For the long row, 300 copies of a 15-byte phrase give 4500 bytes.
std::string repeated(std::string_view piece, int times) {
    std::string made;
    for (int i = 0; i < times; ++i) {
        made += piece;
    }
    return made;
}

// Ten captions, crossed with three encodings and two encoders below, give sixty cases. The
// control-character literal is split after \x01 and \x7f because a hex escape keeps reading hex
// digits, so \x01b would become one character and take the b with it.
const HostileCaption kHostileCaptions[] = {
    {"Chinese", utf8(u8"新闻画面：3月25日 星期五，主标题：熊猫出逃")},
    // Short enough for Exif to keep in the field's own entry.
    {"ThreeLetters", "abc"},
    {"LongerThanTheBound", repeated(utf8(u8"很长的标题"), 300)},
    {"ControlCharacters",
     "a\x01"
     "b\x1b[31mc\x7f"
     "d\r\ne\tf"},
    {"RightToLeft", utf8(u8"\u202Eשלום עולם مرحبا\u202C")},
    {"Emoji", utf8(u8"📺🔥👨‍👩‍👧 news")},
    {"LooksLikeXml", "</rdf:li></x:xmpmeta><!-- <?xpacket end=\"w\"?> & &amp; ]]>"},
    {"QuotesAndAmpersands", "\"'&<>\"'"},
    {"InvalidBytes", "\xff\xfe\xc0\x80 \xed\xa0\x80 ok \xe4\xb8"},
    {"NotXmlCharacters", utf8(u8"x\uFFFEy\uFFFFz")},
};

// Both encoding paths below fit this one signature, so every row can run through either.
struct Encoder {
    const char* name;
    ByteBlock (*encode)(const QImage&, PictureEncoding);
    friend void PrintTo(const Encoder& row, std::ostream* out) { *out << row.name; }
};

ByteBlock by_qt_writer(const QImage& picture, PictureEncoding encoding) {
    return encode_picture(picture, encoding);
}

// Goes through pixel_view_of and encode_pixels, where by_qt_writer goes through encode_picture.
ByteBlock by_own_encoder(const QImage& picture, PictureEncoding encoding) {
    return encode_pixels(pixel_view_of(picture), encoding);
}

struct EncodingRow {
    const char* name;
    PictureEncoding encoding;
    friend void PrintTo(const EncodingRow& row, std::ostream* out) { *out << row.name; }
};

constexpr EncodingRow kEncodings[] = {{"Png", PictureEncoding::png},
                                      {"Jpeg", PictureEncoding::jpeg},
                                      {"Webp", PictureEncoding::webp}};
constexpr Encoder kEncoders[] = {{"QtWriter", by_qt_writer}, {"OwnEncoder", by_own_encoder}};

using DescribedCase = std::tuple<EncodingRow, Encoder, HostileCaption>;

// Joins the three row names into the case name, for example PngQtWriterChinese.
std::string described_case_name(const testing::TestParamInfo<DescribedCase>& info) {
    return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name +
           std::get<2>(info.param).name;
}

class DescribedPicture : public testing::TestWithParam<DescribedCase> {
  protected:
    // A fresh folder per case; its path is passed on to expect_described_bytes.
    TempProgramDir dir;
};

TEST_P(DescribedPicture, ReadsBackAsTheBoundedTextFromEveryField) {
    const auto& [encoding, encoder, hostile] = GetParam();
    // An empty plain file stops the case here, so a later failure of described_picture is never
    // one the encoder caused.
    const ByteBlock plain = encoder.encode(frame_sized_picture(), encoding.encoding);
    ASSERT_FALSE(plain.empty());
    // The read-back is checked against bounded_alt_text's result, not against the raw caption.
    const std::string description = bounded_alt_text(hostile.caption);
    const Result<ByteBlock> described =
        described_picture(view_of(plain), encoding.encoding, description);
    ASSERT_TRUE(described) << described.failure().describe();
    expect_described_bytes(view_of(*described), QString::fromStdString(dir.path().string()),
                           encoding.encoding, description);
}

INSTANTIATE_TEST_SUITE_P(PictureDescription, DescribedPicture,
                         testing::Combine(testing::ValuesIn(kEncodings),
                                          testing::ValuesIn(kEncoders),
                                          testing::ValuesIn(kHostileCaptions)),
                         described_case_name);

// WebP files of every layout the webp package's own encoder writes, not only the program's:
// simple lossy and lossless ones (the lossless one with its alpha bit, which the extended header
// must repeat) and an extended one that already has a header of its own.
struct WebpKind {
    const char* name;
    // When true, the top row is made fully transparent before encoding.
    bool transparent;
    // Options handed to cwebp, such as -q 80 or -lossless.
    QStringList options;
    friend void PrintTo(const WebpKind& row, std::ostream* out) { *out << row.name; }
};

class DescribedWebpKind : public testing::TestWithParam<WebpKind> {
  protected:
    TempProgramDir dir;
};

TEST_P(DescribedWebpKind, ReadsBackCleanly) {
    // Converted to ARGB32 so the top row can take an alpha of 0; the rest stays opaque.
    QImage picture = frame_sized_picture().convertToFormat(QImage::Format_ARGB32);
    if (GetParam().transparent) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, 0, qRgba(0, 0, 0, 0));
        }
    }
    // The file comes from cwebp with this row's options, not from the program's own encoders.
    const ByteBlock plain = cwebp(picture, GetParam().options);
    const std::string description = utf8(u8"新闻画面：猫");
    const Result<ByteBlock> described =
        described_picture(view_of(plain), PictureEncoding::webp, description);
    ASSERT_TRUE(described) << described.failure().describe();
    expect_described_bytes(view_of(*described), QString::fromStdString(dir.path().string()),
                           PictureEncoding::webp, description);
}

// The two lossy rows share -q 80 and differ only in the transparent row.
INSTANTIATE_TEST_SUITE_P(PictureDescription, DescribedWebpKind,
                         testing::Values(WebpKind{"SimpleLossy", false, {"-q", "80"}},
                                         WebpKind{"SimpleLosslessWithAlpha", true, {"-lossless"}},
                                         WebpKind{"ExtendedLossyWithAlpha", true, {"-q", "80"}}),
                         RowName());

// Bytes or a description the fields cannot be added to: a failure that says why, and the picture
// still leaves as it was, never broken and never lost.
struct Undescribable {
    const char* name;
    PictureEncoding encoding;
    ByteBlock (*bytes)(PictureEncoding);
    // Passed as it is, without bounded_alt_text.
    std::string description;
    friend void PrintTo(const Undescribable& row, std::ostream* out) { *out << row.name; }
};

// A Qt-written file of the frame-sized picture, for rows whose fault lies in the description.
ByteBlock encoded(PictureEncoding encoding) {
    return encode_picture(frame_sized_picture(), encoding);
}

ByteBlock cut_after_header(PictureEncoding encoding) {
    ByteBlock bytes = encoded(encoding);
    // Twenty bytes keep the PNG signature and IHDR's length and type but only four of its thirteen
    // data bytes; for WebP they end right after the first chunk's tag and size.
    bytes.resize(20);
    return bytes;
}

ByteBlock gif_bytes(PictureEncoding) {
    // The encoding is ignored: the same GIF bytes are offered as each of the three formats.
    return {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
}

// A WebP whose RIFF size claims more than the file holds.
ByteBlock riff_size_past_end(PictureEncoding encoding) {
    ByteBlock bytes = encoded(encoding);
    // Byte 4 is the lowest of the RIFF size's four little-endian bytes, so adding 2 there raises
    // the claimed size by two when that byte does not wrap.
    bytes[4] = std::uint8_t(bytes[4] + 2);
    return bytes;
}

class UndescribablePicture : public testing::TestWithParam<Undescribable> {};

TEST_P(UndescribablePicture, IsRefusedWithAReasonAndLeavesWithoutIt) {
    const Undescribable& row = GetParam();
    const ByteBlock plain = row.bytes(row.encoding);
    const Result<ByteBlock> described =
        described_picture(view_of(plain), row.encoding, row.description);
    // The refusal is a failed Result with a detail that is not empty; with_description on the same
    // input must then return the plain bytes untouched.
    ASSERT_FALSE(described);
    EXPECT_FALSE(described.failure().detail.empty());
    EXPECT_EQ(with_description(plain, row.encoding, row.description), plain);
}

// LongerThanAJpegSegment needs 70000 bytes because a JPEG segment's 16-bit length, which counts
// itself, cannot go past 65535.
INSTANTIATE_TEST_SUITE_P(
    PictureDescription, UndescribablePicture,
    testing::Values(
        Undescribable{"GifAsPng", PictureEncoding::png, gif_bytes, "a"},
        Undescribable{"GifAsJpeg", PictureEncoding::jpeg, gif_bytes, "a"},
        Undescribable{"GifAsWebp", PictureEncoding::webp, gif_bytes, "a"},
        Undescribable{"PngCutInItsHeader", PictureEncoding::png, cut_after_header, "a"},
        Undescribable{"JpegCutInItsHeader", PictureEncoding::jpeg, cut_after_header, "a"},
        Undescribable{"WebpCutInItsHeader", PictureEncoding::webp, cut_after_header, "a"},
        Undescribable{"WebpWhoseRiffSizeIsPastItsEnd", PictureEncoding::webp, riff_size_past_end,
                      "a"},
        // Unbounded text straight from outside, which XML cannot carry.
        Undescribable{"ControlCharacter", PictureEncoding::png, encoded, "a\x01z"},
        Undescribable{"NotUtf8", PictureEncoding::webp, encoded, "a\xC3("},
        Undescribable{"LongerThanAJpegSegment", PictureEncoding::jpeg, encoded,
                      std::string(70000, 'a')}),
    RowName());

// An empty description is no error: with_description returns the PNG unchanged.
TEST(PictureDescription, AnEmptyDescriptionAddsNothing) {
    const ByteBlock plain = encoded(PictureEncoding::png);
    EXPECT_EQ(with_description(plain, PictureEncoding::png, ""), plain);
}

}  // namespace
