// What a paste takes from the clipboard's data: copied local files first, then a picture's
// bytes as the source encoded them, then any picture Qt reads, as PNG.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QUrl>
#include <functional>
#include <memory>

#include "platform/codepage.h"
#include "support/qt_encoded.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"
#include "ui/clipboard_picture.h"

namespace fs = std::filesystem;

namespace {

QByteArray bytes_of(const ByteBlock& block) {
    return QByteArray(reinterpret_cast<const char*>(block.data()),
                      static_cast<qsizetype>(block.size()));
}

QUrl url_of(const fs::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

const ByteBlock& png() {
    static const ByteBlock bytes = encoded_with_qt("PNG", Qt::darkCyan);
    return bytes;
}
const ByteBlock& bmp() {
    static const ByteBlock bytes = encoded_with_qt("BMP", Qt::darkRed);
    return bytes;
}
const ByteBlock& jpeg() {
    static const ByteBlock bytes = encoded_with_qt("JPEG", Qt::darkYellow);
    return bytes;
}

struct ClipboardCase {
    const char* name;
    // Fills the data; `folder` holds photo.jpg and a folder named "album".
    std::function<void(QMimeData&, const fs::path& folder)> offer;
    std::vector<std::string> files;  // names in `folder` the paste takes, in order
    const ByteBlock* picture;        // the bytes it takes, or null for none
};

const ClipboardCase kClipboardCases[] = {
    {"PngBeforeEveryOtherEncoding",
     [](QMimeData& data, const fs::path&) {
         data.setData("image/bmp", bytes_of(bmp()));
         data.setData("image/jpeg", bytes_of(jpeg()));
         data.setData("image/png", bytes_of(png()));
     },
     {},
     &png()},
    {"JpegAsTheSourceEncodedItBeforeBmp",
     [](QMimeData& data, const fs::path&) {
         data.setData("image/bmp", bytes_of(bmp()));
         data.setData("image/jpeg", bytes_of(jpeg()));
     },
     {},
     &jpeg()},
    {"CopiedLocalFilesBeforePictureData",
     [](QMimeData& data, const fs::path& folder) {
         data.setUrls({url_of(folder / "photo.jpg"), url_of(folder / "photo.jpg")});
         data.setData("image/png", bytes_of(png()));
     },
     {"photo.jpg", "photo.jpg"},
     nullptr},
    {"FoldersAndWebAddressesAreNoFiles",
     [](QMimeData& data, const fs::path& folder) {
         data.setUrls({url_of(folder / "album"), QUrl("https://example.org/a.png")});
         data.setData("image/png", bytes_of(png()));
     },
     {},
     &png()},
    {"EmptyPngFallsToTheNextEncoding",
     [](QMimeData& data, const fs::path&) {
         data.setData("image/png", QByteArray());
         data.setData("image/bmp", bytes_of(bmp()));
     },
     {},
     &bmp()},
    {"TextIsNothingToPaste",
     [](QMimeData& data, const fs::path&) { data.setText("photo.jpg"); },
     {},
     nullptr},
    {"NothingOffered", [](QMimeData&, const fs::path&) {}, {}, nullptr},
};

class ClipboardContent : public testing::TestWithParam<ClipboardCase> {};

TEST_P(ClipboardContent, TakesWhatAPasteShouldTake) {
    const ClipboardCase& c = GetParam();
    TempProgramDir folder;
    write_bytes(folder / "photo.jpg", std::string("jpeg"));
    fs::create_directory(folder / "album");
    QMimeData data;
    c.offer(data, folder.path());

    const ClipboardPicture taken = clipboard_picture(&data);

    TextList expected_files;
    for (const std::string& name : c.files) {
        expected_files.push_back(text_from_utf8((folder / name).string()));
    }
    EXPECT_EQ(taken.files, expected_files);
    EXPECT_EQ(taken.picture, c.picture != nullptr ? *c.picture : ByteBlock{});
}

INSTANTIATE_TEST_SUITE_P(ClipboardPicture, ClipboardContent, testing::ValuesIn(kClipboardCases),
                         RowName());

TEST(ClipboardPicture, PictureQtHoldsDecodedIsTakenAsAPngOfTheSamePixels) {
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    image.setPixel(3, 2, qRgb(1, 2, 3));
    QMimeData data;
    data.setImageData(image);

    const ClipboardPicture taken = clipboard_picture(&data);

    ASSERT_GE(taken.picture.size(), 8u);
    EXPECT_EQ(std::string(taken.picture.begin(), taken.picture.begin() + 8),
              std::string("\x89PNG\r\n\x1a\n"));
    const QImage decoded = QImage::fromData(bytes_of(taken.picture), "PNG");
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), image);
}

}  // namespace
