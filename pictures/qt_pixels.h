#pragma once
// The plain picture values of the decoders as Qt's: sizes both ways, and decoded pixels handed to
// a QImage that frees them, without a copy.

#include <QImage>
#include <QSize>
#include <optional>

#include "pictures/pixels.h"

inline PictureSize picture_size_of(QSize size) {
    return {size.width(), size.height()};
}
// An empty size, which the decoders give for no picture, becomes Qt's invalid size.
inline QSize qsize_of(PictureSize size) {
    return size.empty() ? QSize() : QSize(size.width, size.height);
}

// `pixels` as a QImage that owns the buffer: Format_RGB32 for opaque pixels,
// Format_ARGB32_Premultiplied for transparent ones; a null image for no pixels.
QImage qimage_of(std::optional<Pixels> pixels);

// A copy of `image` as pixels: opaque when it has no alpha channel, premultiplied otherwise;
// nothing for a null image or when the memory cannot be had.
std::optional<Pixels> pixels_of(const QImage& image);

// A QImage over `pixels` without a copy, valid for as long as they are and unchanged.
QImage qimage_view_of(const Pixels& pixels);

// The rows of a 32-bit QImage, detached, to change in place.
PixelRows pixel_rows_of(QImage& image);

// The pixels of an RGB32 or ARGB32_Premultiplied QImage without a copy, valid for as long as the
// image is and unchanged.
PixelView pixel_view_of(const QImage& image);
