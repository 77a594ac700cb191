#include "ui/clipboard_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include "platform/qt_text.h"

QStringList local_files_in(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isDir()) {
            files.append(url.toLocalFile());
        }
    }
    return files;
}

namespace {

// Encodings taken as they are, in order of preference: PNG, the lossless form nearly every
// source offers; then the compact formats of photos and animations; BMP, large and usually a
// conversion the source made, last.
constexpr const char* kPastedPictureTypes[] = {
    "image/png",  "image/jpeg", "image/gif",  "image/webp", "image/avif",
    "image/heic", "image/heif", "image/tiff", "image/bmp",
};

ByteBlock block_of(const QByteArray& bytes) {
    return ByteBlock(bytes.begin(), bytes.end());
}

ByteBlock png_of(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return {};
    }
    return block_of(bytes);
}

}  // namespace

ClipboardPicture clipboard_picture(const QMimeData* data) {
    ClipboardPicture picture;
    if (data == nullptr) {
        return picture;
    }
    for (const QString& file : local_files_in(data)) {
        picture.files.push_back(text_from_qstring(file));
    }
    if (!picture.files.empty()) {
        return picture;
    }
    for (const char* type : kPastedPictureTypes) {
        if (data->hasFormat(type)) {
            picture.picture = block_of(data->data(type));
            if (!picture.picture.empty()) {
                return picture;
            }
        }
    }
    if (data->hasImage()) {
        picture.picture = png_of(qvariant_cast<QImage>(data->imageData()));
    }
    return picture;
}
