#include "pictures/qt_pixels.h"

namespace {

void free_pixels(void* buffer) {
    delete[] static_cast<std::uint32_t*>(buffer);
}

}  // namespace

QImage qimage_of(std::optional<Pixels> pixels) {
    if (!pixels || pixels->size().empty()) {
        return {};
    }
    const PictureSize size = pixels->size();
    const auto bytes_per_line = static_cast<qsizetype>(pixels->bytes_per_line());
    const QImage::Format format =
        pixels->premultiplied() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    std::unique_ptr<std::uint32_t[]> buffer = pixels->release();
    QImage image(reinterpret_cast<uchar*>(buffer.get()), size.width, size.height, bytes_per_line,
                 format, free_pixels, buffer.get());
    if (!image.isNull()) {
        // The image frees the buffer from now on.
        static_cast<void>(buffer.release());
    }
    return image;
}

PixelRows pixel_rows_of(QImage& image) {
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
            static_cast<std::size_t>(image.bytesPerLine()) / sizeof(std::uint32_t)};
}
