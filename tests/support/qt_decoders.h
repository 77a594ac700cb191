#pragma once
// The plain decoders with Qt's sizes and images, so their results compare with Qt's own
// decodes and drawings.

#include <QImage>
#include <QSize>

#include "pictures/heif/heif_decoder.h"
#include "pictures/png_decoder.h"
#include "pictures/qt_pixels.h"
#include "pictures/webp_decoder.h"

inline QImage decode_png_for_box(ByteView bytes, QSize box) {
    return qimage_of(decode_png_pixels(bytes, picture_size_of(box)));
}

inline QImage decode_webp_for_box(ByteView bytes, QSize box) {
    return qimage_of(decode_webp_pixels(bytes, picture_size_of(box)));
}

inline QImage decode_heif_for_box(ByteView bytes, QSize box) {
    return qimage_of(decode_heif_pixels(bytes, picture_size_of(box)));
}
