// Pictures shown straight from a file give exactly what the same bytes give in memory.

#include <gtest/gtest.h>

#include <QBuffer>
#include <filesystem>
#include <fstream>

#include "pictures/picture_decoder.h"
#include "platform/codepage.h"
#include "support/jpeg_fixture.h"
#include "support/png_fixture.h"
#include "support/temp_program_dir.h"

namespace {

// Writes the bytes under name in the folder and returns the full path as Text through UTF-8, so
// non-ASCII names survive; the ofstream is a temporary closed at the end of its statement, so the
// file is complete before the path is returned.
Text write(const TempProgramDir& directory, const std::filesystem::path& name,
           const ByteBlock& bytes) {
    std::ofstream(directory.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return text_from_utf8((directory.path() / name).string());
}

// The file opened as a drop opens it, then shown; nothing when it cannot be opened.
std::unique_ptr<ShownPicture> show_file(const Text& path, QSize box) {
    // A file that will not open gives nullptr without reaching show_picture_file.
    const std::optional<ReadableFile> file = ReadableFile::open(path);
    return file ? show_picture_file(*file, box) : nullptr;
}

// Saves through Qt's BMP writer into a memory buffer.
ByteBlock bmp_of(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return ByteBlock(data.begin(), data.end());
}

}  // namespace

TEST(PictureFromFile, AJpegFromItsFileEqualsTheSameBytesInMemory) {
    TempProgramDir directory;
    // Baseline, progressive and Adobe CMYK files, each with EXIF orientation 6 and a 640 × 480
    // picture shown in a 224 × 160 box, so both paths must turn, convert and scale alike.
    for (const JpegKind kind : {JpegKind::baseline, JpegKind::progressive, JpegKind::cmyk_adobe}) {
        JpegFixture fixture;
        fixture.width = 640;
        fixture.height = 480;
        fixture.kind = kind;
        fixture.exif_orientation = 6;
        const ByteBlock jpeg =
            make_jpeg(fixture, [](int x, int y) { return quadrant_colour(x, y, 640, 480); });
        const Text path = write(directory, u8"照片.jpg", jpeg);
        const auto from_file = show_file(path, QSize(224, 160));
        const auto from_memory = show_picture(view_of(jpeg), QSize(224, 160));
        ASSERT_NE(from_file, nullptr);
        ASSERT_NE(from_memory, nullptr);
        // QImage equality compares pixels, so the file path must match the memory path exactly,
        // not only closely.
        EXPECT_EQ(from_file->frame(), from_memory->frame());
    }
}

TEST(PictureFromFile, APngFromItsFileEqualsTheSameBytesInMemory) {
    TempProgramDir directory;
    for (const bool interlaced : {false, true}) {
        PngFixture fixture;
        fixture.width = 640;
        fixture.height = 480;
        fixture.kind = PngKind::rgba;
        fixture.bit_depth = 16;
        fixture.interlaced = interlaced;
        // Sixteen-bit RGBA with alpha running through all 256 values, once plain and once
        // interlaced.
        const ByteBlock png = make_png(fixture, [](int x, int y) {
            const PixelColour c = quadrant_colour(x, y, 640, 480);
            return qRgba(c.r, c.g, c.b, (x + y) % 256);
        });
        const Text path = write(directory, u8"截图.png", png);
        const auto from_file = show_file(path, QSize(224, 160));
        const auto from_memory = show_picture(view_of(png), QSize(224, 160));
        ASSERT_NE(from_file, nullptr);
        ASSERT_NE(from_memory, nullptr);
        EXPECT_EQ(from_file->frame(), from_memory->frame());

        ByteBlock cut = png;
        // Half the PNG must give nothing when read from a file.
        cut.resize(png.size() / 2);
        EXPECT_EQ(show_file(write(directory, "cut.png", cut), QSize(224, 160)), nullptr);
    }
}

TEST(PictureFromFile, OtherFormatsAndUnreadableFiles) {
    TempProgramDir directory;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const auto bmp = show_file(write(directory, "red.bmp", bmp_of(red)), QSize(4, 4));
    ASSERT_NE(bmp, nullptr);
    // An 8 × 8 red picture in a 4 × 4 box must stay pure red at (2, 2).
    EXPECT_EQ(bmp->frame().pixel(2, 2), qRgb(255, 0, 0));

    EXPECT_EQ(show_file(write(directory, "empty.jpg", {}), QSize(4, 4)), nullptr);
    EXPECT_EQ(show_file(write(directory, "text.jpg", {'h', 'i', '!', '!', '!', '!'}), QSize(4, 4)),
              nullptr);
    // A path never written, so opening fails.
    EXPECT_EQ(show_file(text_from_utf8((directory / "missing.jpg").string()), QSize(4, 4)),
              nullptr);
    // SOI, an APP0 marker and its length, with none of the segment's data after them.
    const ByteBlock truncated_start{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
    EXPECT_EQ(show_file(write(directory, "cut.jpg", truncated_start), QSize(4, 4)), nullptr);
}
