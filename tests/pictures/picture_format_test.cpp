/*
 * Checks that sniff_picture_format tells a picture's format from its first bytes alone. Each row
 * pairs a byte prefix with the expected PictureFormat; near misses, other files in the same
 * containers and prefixes one byte too short expect none, so each signature is pinned from both
 * sides.
 */
#include <gtest/gtest.h>

#include "pictures/picture_format.h"
#include "support/row_name.h"

namespace {

// One prefix and its expected format; PrintTo makes gtest print the row's name in place of the
// bytes.
struct FormatCase {
    const char* name;
    ByteBlock bytes;
    PictureFormat expected;
    friend void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }
};

class PictureFormatTest : public ::testing::TestWithParam<FormatCase> {};

// The row's bytes are the whole input, so their length is part of what each row tests.
TEST_P(PictureFormatTest, IsToldFromTheFirstBytes) {
    EXPECT_EQ(sniff_picture_format(view_of(GetParam().bytes)), GetParam().expected);
}

// Six bytes of BMP or JPEG are enough while five of BMP and two of JPEG are not; PNG needs all
// eight signature bytes, WebP and HEIF twelve. Icon and cursor rows need a count above zero in
// either byte, and type 3 is neither. Inside RIFF only WEBP counts, not WAVE; after ftyp the
// brands heic, mif1, msf1, avif and avis count while isom and qt do not; TIFF takes 42 in either
// byte order and refuses 43.
INSTANTIATE_TEST_SUITE_P(
    Signatures, PictureFormatTest,
    ::testing::Values(
        FormatCase{"Bmp", {'B', 'M', 0, 0, 0, 0}, PictureFormat::bmp},
        FormatCase{"Jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}, PictureFormat::jpeg},
        FormatCase{"Icon", {0, 0, 1, 0, 1, 0}, PictureFormat::icon},
        FormatCase{"IconCountInHighByte", {0, 0, 1, 0, 0, 1}, PictureFormat::icon},
        FormatCase{"IconWithoutImages", {0, 0, 1, 0, 0, 0}, PictureFormat::none},
        FormatCase{"Cursor", {0, 0, 2, 0, 3, 0}, PictureFormat::cursor},
        FormatCase{"CursorWithoutImages", {0, 0, 2, 0, 0, 0}, PictureFormat::none},
        FormatCase{"IconTypeThree", {0, 0, 3, 0, 1, 0}, PictureFormat::none},
        FormatCase{"Gif87", {'G', 'I', 'F', '8', '7', 'a'}, PictureFormat::gif},
        FormatCase{"Gif89", {'G', 'I', 'F', '8', '9', 'a', 1, 0}, PictureFormat::gif},
        FormatCase{"GifOtherVersion", {'G', 'I', 'F', '8', '8', 'a'}, PictureFormat::none},
        FormatCase{"Png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, PictureFormat::png},
        FormatCase{"PngWithItsHeader",
                   {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13},
                   PictureFormat::png},
        FormatCase{"SevenBytesOfPng", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}, PictureFormat::none},
        FormatCase{"PngWithUnixLineEnds",
                   {0x89, 'P', 'N', 'G', '\n', '\n', 0x1A, '\n'},
                   PictureFormat::none},
        FormatCase{"PngWithoutHighBit",
                   {0x09, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
                   PictureFormat::none},
        FormatCase{
            "Webp", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B', 'P'}, PictureFormat::webp},
        FormatCase{
            "WebpHeaderCut", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B'}, PictureFormat::none},
        FormatCase{"RiffOfSound",
                   {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
                   PictureFormat::none},
        FormatCase{"TiffIntel", {'I', 'I', 42, 0, 8, 0}, PictureFormat::tiff},
        FormatCase{"TiffMotorola", {'M', 'M', 0, 42, 0, 0}, PictureFormat::tiff},
        FormatCase{"BigTiff", {'I', 'I', 43, 0, 8, 0}, PictureFormat::none},
        FormatCase{
            "Heic", {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c'}, PictureFormat::heif},
        FormatCase{"HeifOfAnyCodec",
                   {0, 0, 0, 28, 'f', 't', 'y', 'p', 'm', 'i', 'f', '1'},
                   PictureFormat::heif},
        FormatCase{"HeifSequence",
                   {0, 0, 0, 28, 'f', 't', 'y', 'p', 'm', 's', 'f', '1'},
                   PictureFormat::heif},
        FormatCase{
            "Avif", {0, 0, 0, 28, 'f', 't', 'y', 'p', 'a', 'v', 'i', 'f'}, PictureFormat::heif},
        FormatCase{"AvifSequence",
                   {0, 0, 0, 32, 'f', 't', 'y', 'p', 'a', 'v', 'i', 's'},
                   PictureFormat::heif},
        FormatCase{
            "Mp4Video", {0, 0, 0, 32, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm'}, PictureFormat::none},
        FormatCase{"QuickTimeVideo",
                   {0, 0, 0, 20, 'f', 't', 'y', 'p', 'q', 't', ' ', ' '},
                   PictureFormat::none},
        FormatCase{
            "HeicBrandCut", {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i'}, PictureFormat::none},
        FormatCase{"HeicBrandWithoutFileTypeBox",
                   {0, 0, 0, 24, 'm', 'e', 't', 'a', 'h', 'e', 'i', 'c'},
                   PictureFormat::none},
        FormatCase{"Pcx", {0x0A, 0x05, 0x01, 0x08, 0, 0}, PictureFormat::none},
        FormatCase{"Text", {'h', 'e', 'l', 'l', 'o', '!'}, PictureFormat::none},
        FormatCase{"FiveBytesOfBmp", {'B', 'M', 0, 0, 0}, PictureFormat::none},
        FormatCase{"TwoBytesOfJpeg", {0xFF, 0xD8}, PictureFormat::none},
        FormatCase{"Empty", {}, PictureFormat::none}),
    RowName());

}  // namespace
