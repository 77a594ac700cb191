/*
 * Serves the frame to clipboard and drag receivers on demand. formats always lists PNG and Qt's
 * image type, and adds a URI list only when a file writer was given. retrieveData answers each
 * type from the stored QImage, the PNG cache or the file cache, and leaves any other type to
 * QMimeData. The PNG is encoded once with the description and kept in png_. The file is written
 * once from those bytes and kept in file_.
 */
#include "ui/frame_picture_data.h"

#include "pictures/picture_description.h"
#include "pictures/picture_encoding.h"
#include "platform/qt_text.h"

namespace {

const QString kPngType = QStringLiteral("image/png");
const QString kImageType = QStringLiteral("application/x-qt-image");
const QString kUriListType = QStringLiteral("text/uri-list");

}  // namespace

FramePictureData::FramePictureData(QImage frame, std::string description, FileWriter file_writer)
    : frame_(std::move(frame)),
      description_(std::move(description)),
      file_writer_(std::move(file_writer)) {}

QStringList FramePictureData::formats() const {
    QStringList types{kPngType, kImageType};
    if (file_writer_) {
        types.append(kUriListType);
    }
    return types;
}

bool FramePictureData::hasFormat(const QString& type) const {
    return formats().contains(type);
}

QVariant FramePictureData::retrieveData(const QString& type, QMetaType preferred) const {
    if (type == kPngType) {
        return png();
    }
    if (type == kImageType) {
        return frame_;
    }
    if (type == kUriListType && file_writer_) {
        if (const std::optional<QUrl>& url = file()) {
            return QVariantList{*url};
        }
        // An empty variant tells the receiver there is no file URL when the writer failed.
        return {};
    }
    return QMimeData::retrieveData(type, preferred);
}

const QByteArray& FramePictureData::png() const {
    if (!png_) {
        const ByteBlock bytes = with_description(encode_picture(frame_, PictureEncoding::png),
                                                 PictureEncoding::png, description_);
        png_ = QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    }
    return *png_;
}

const std::optional<QUrl>& FramePictureData::file() const {
    if (!file_) {
        // The outer optional is set before writing, so a failed write or an empty PNG is
        // remembered as no file and the writer is never called a second time.
        file_.emplace();
        const QByteArray& bytes = png();
        if (!bytes.isEmpty()) {
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
            if (const std::optional<Text> path =
                    file_writer_(ByteView(data, static_cast<std::size_t>(bytes.size())))) {
                *file_ = QUrl::fromLocalFile(qstring_from_text(*path));
            }
        }
    }
    return *file_;
}
