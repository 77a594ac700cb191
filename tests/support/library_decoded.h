#pragma once
// Pictures decoded by each format's own library (libpng, libjpeg, libwebp), apart from Qt's
// readers: the reference for what the program's encoders wrote.

#include <QImage>

#include "text/text.h"

// RGB32 pictures at full size; null when the library refuses the bytes.
QImage png_decoded_by_libpng(ByteView png);
QImage jpeg_decoded_by_libjpeg(ByteView jpeg);
QImage webp_decoded_by_libwebp(ByteView webp);

// The largest and the mean difference of any colour channel between two pictures of one size.
struct ChannelDifference {
    int largest = 0;
    double mean = 0;
};
ChannelDifference channel_difference(const QImage& a, const QImage& b);
