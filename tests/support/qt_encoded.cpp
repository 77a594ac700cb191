/*
 * Fills a picture with one colour and encodes it with Qt's writer for `format` into a byte buffer.
 */
#include "support/qt_encoded.h"

#include <QBuffer>
#include <QImage>

ByteBlock encoded_with_qt(const char* format, QColor colour, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A failed buffer or an unknown format gives an empty block rather than an error.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format)) {
        return {};
    }
    return ByteBlock(bytes.begin(), bytes.end());
}
