#include "pictures/picture_encoding.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

// Qt's PNG writer takes its zlib level as a quality: level = (100 - quality) * 9 / 91.
constexpr int kPngQuality = 100 - (kPngCompressionLevel * 91 + 8) / 9;
static_assert((100 - kPngQuality) * 9 / 91 == kPngCompressionLevel);

// Qt's WebP writer encodes losslessly from this quality on.
constexpr int kLosslessWebpQuality = 100;

struct WriterSettings {
    const char* format;
    int quality;
};

WriterSettings settings_for(PictureEncoding encoding) {
    switch (encoding) {
        case PictureEncoding::jpeg:
            return {"jpeg", kJpegQuality};
        case PictureEncoding::webp:
            return {"webp", kLosslessWebpQuality};
        case PictureEncoding::png:
            break;
    }
    return {"png", kPngQuality};
}

}  // namespace

ByteBlock encode_picture(const QImage& picture, PictureEncoding encoding) {
    if (picture.isNull()) {
        return {};
    }
    const WriterSettings settings = settings_for(encoding);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return {};
    }
    QImageWriter writer(&buffer, settings.format);
    writer.setQuality(settings.quality);
    if (!writer.write(picture)) {
        return {};
    }
    return ByteBlock(bytes.begin(), bytes.end());
}
