// What the log says when a dropped file shows nothing: one line in orvanel.pictures that names
// the file and the check that refused it, the libraries' own words included. Nothing when the
// picture shows, and nothing at all while the category is off, as it is unless someone asks.

#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>
#include <filesystem>
#include <functional>

#include "pictures/picture_decoder.h"
#include "platform/codepage.h"
#include "support/captured_log.h"
#include "support/jpeg_fixture.h"
#include "support/png_fixture.h"
#include "support/qt_encoded.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"
#include "support/webp_fixture.h"

namespace {

// A file of the test's folder with a name that is not ASCII, opened and shown as a drop shows it.
struct DroppedFile {
    explicit DroppedFile(const ByteBlock& bytes) {
        write_bytes(directory / utf8(u8"新闻照片"), view_of(bytes));
    }
    bool shows() const {
        const std::optional<ReadableFile> file =
            ReadableFile::open(text_from_utf8((directory / utf8(u8"新闻照片")).string()));
        return file && show_picture_file(*file, QSize(120, 80)) != nullptr;
    }
    TempProgramDir directory;
};

ByteBlock small_jpeg() {
    return make_jpeg({}, [](int x, int y) { return quadrant_colour(x, y, 64, 48); });
}

ByteBlock small_png() {
    return make_png({}, [](int x, int) { return qRgb(x * 6, 90, 200); });
}

struct RefusedCase {
    const char* name;
    std::function<ByteBlock()> bytes;
    const char* reason;  // what the line must say after the file's name
};

const RefusedCase kRefused[] = {
    {"CorruptJpegGivesLibjpegsOwnWords",
     [] {
         ByteBlock jpeg = small_jpeg();
         // The frame header's marker turned into one libjpeg does not know.
         for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
             if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
                 jpeg[i + 1] = 0xCF;
                 break;
             }
         }
         return jpeg;
     },
     "libjpeg: "},
    {"PngAboveTheSizeGuard",
     [] {
         ByteBlock png = small_png();
         set_png_size(png, 20000, 20000);
         return png;
     },
     "size guard: 20000 x 20000 pixels"},
    {"PngWithDamagedDataGivesLibpngsOwnWords",
     [] {
         ByteBlock png = small_png();
         const ChunkPlace idat = first_idat(png);
         png[idat.data] ^= 0xFF;  // zlib's header: libpng says what is wrong with it
         mend_crc(png, idat);
         return png;
     },
     "libpng: "},
    {"TextFileSaysWhatItStartsWith",
     [] {
         const std::string text = "Hello, frame\n";
         return ByteBlock(text.begin(), text.end());
     },
     "no picture format the program shows starts with 48 65 6C 6C 6F 2C 20 66"},
    {"EmptyFile", [] { return ByteBlock(); }, "the file is empty"},
    {"BmpWhoseRowsAreNotInTheFile",
     [] {
         ByteBlock bmp = encoded_with_qt("BMP", Qt::darkCyan, 40, 30);
         bmp.resize(bmp.size() / 2);
         return bmp;
     },
     "structure check: "},
    {"TruncatedWebpGivesLibwebpsOwnWords",
     [] {
         ByteBlock webp = cwebp(QImage(40, 30, QImage::Format_RGB32), {"-q", "80"});
         webp.resize(34);
         return webp;
     },
     "libwebp: "},
};

class RefusedPicture : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPicture, WritesOneLineNamingTheFileAndTheReason) {
    const DroppedFile dropped(GetParam().bytes());
    const CapturedLog log(LogCategory::pictures);
    EXPECT_FALSE(dropped.shows());
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
    const QString line = log.lines().front();
    const QString name = QString::fromStdString((dropped.directory / utf8(u8"新闻照片")).string());
    EXPECT_TRUE(line.startsWith(name + QStringLiteral(": "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QString::fromUtf8(GetParam().reason))) << line.toStdString();
}

TEST_P(RefusedPicture, WritesNothingWhileTheLogIsOff) {
    const DroppedFile dropped(GetParam().bytes());
    const CapturedLog log(LogCategory::pictures, CapturedLog::Turned::off);
    EXPECT_FALSE(dropped.shows());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(PictureRefusal, RefusedPicture, testing::ValuesIn(kRefused), RowName());

struct ShownCase {
    const char* name;
    std::function<ByteBlock()> bytes;
};

const ShownCase kShown[] = {
    {"Jpeg", small_jpeg},
    {"Png", small_png},
    {"Bmp", [] { return encoded_with_qt("BMP", Qt::darkCyan, 40, 30); }},
};

class ShownPictureLog : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownPictureLog, WritesNothingForAPictureThatShows) {
    const DroppedFile dropped(GetParam().bytes());
    const CapturedLog log(LogCategory::pictures);
    EXPECT_TRUE(dropped.shows());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(PictureRefusal, ShownPictureLog, testing::ValuesIn(kShown), RowName());

}  // namespace
