/*
 * Moves pictures between the decoders' Pixels and Qt's QImage. qimage_of hands a released pixel
 * buffer to a QImage that frees it, and qimage_view_of wraps pixels without a copy. pixels_of
 * copies a converted image row by row. pixel_rows_of and pixel_view_of expose a QImage's 32-bit
 * words with a stride counted in words.
 */
#include "pictures/qt_pixels.h"

#include <algorithm>

namespace {

// The cleanup function QImage calls for a buffer it took over; it uses delete[] because the buffer
// comes from a uint32_t array.
void free_pixels(void* buffer) {
    delete[] static_cast<std::uint32_t*>(buffer);
}

QImage::Format format_of(const Pixels& pixels) {
    return pixels.premultiplied() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

}  // namespace

QImage qimage_of(std::optional<Pixels> pixels) {
    if (!pixels || pixels->size().empty()) {
        return {};
    }
    const PictureSize size = pixels->size();
    const auto bytes_per_line = static_cast<qsizetype>(pixels->bytes_per_line());
    const QImage::Format format = format_of(*pixels);
    std::unique_ptr<std::uint32_t[]> buffer = pixels->release();
    // Only a non-null image takes the buffer. When construction fails, the unique_ptr keeps the
    // buffer and frees it on return.
    QImage image(reinterpret_cast<uchar*>(buffer.get()), size.width, size.height, bytes_per_line,
                 format, free_pixels, buffer.get());
    if (!image.isNull()) {
        // The image frees the buffer from now on.
        static_cast<void>(buffer.release());
    }
    return image;
}

PixelRows pixel_rows_of(QImage& image) {
    // The stride is counted in words: a bytesPerLine of 40 gives 10.
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
            static_cast<std::size_t>(image.bytesPerLine()) / sizeof(std::uint32_t)};
}

PixelView pixel_view_of(const QImage& image) {
    return {reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(),
            image.height(), static_cast<std::size_t>(image.bytesPerLine()) / sizeof(std::uint32_t),
            image.format() == QImage::Format_ARGB32_Premultiplied};
}

std::optional<Pixels> pixels_of(const QImage& image) {
    if (image.isNull()) {
        return std::nullopt;
    }
    const bool alpha = image.hasAlphaChannel();
    const QImage converted =
        image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    std::optional<Pixels> pixels = Pixels::make(
        picture_size_of(converted.size()), alpha ? PixelAlpha::premultiplied : PixelAlpha::opaque);
    if (!pixels || converted.isNull()) {
        return std::nullopt;
    }
    // Copies one row at a time because the converted image's bytes per line need not equal the
    // stride of the new pixels.
    for (int y = 0; y < converted.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(converted.constScanLine(y));
        std::copy_n(row, converted.width(), pixels->row(y));
    }
    return pixels;
}

QImage qimage_view_of(const Pixels& pixels) {
    if (pixels.size().empty()) {
        return {};
    }
    return QImage(reinterpret_cast<const uchar*>(pixels.row(0)), pixels.width(), pixels.height(),
                  static_cast<qsizetype>(pixels.bytes_per_line()), format_of(pixels));
}
