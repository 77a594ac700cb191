#pragma once
// Pictures with the content of a photo, for the JPEG tools and libjpeg to write at test time:
// broad gradients and waves under grain, so every scan and every restart interval carries data
// as a photo's would.

#include <QImage>
#include <QSize>

#include "support/jpeg_fixture.h"
#include "text/text.h"

QImage photo(QSize size);

// The same picture written by libjpeg as `kind`, with an Exif orientation when not 0.
ByteBlock photo_by_libjpeg(QSize size, JpegKind kind, int exif_orientation);

// decode_jpeg_file_for_box on these bytes written to a file and opened as a drop opens it;
// throws when the file cannot be written or opened.
QImage decode_jpeg_file_copy_for_box(ByteView jpeg, QSize box);

// The largest difference of any channel of any pixel of two pictures of the same size.
int largest_difference(const QImage& a, const QImage& b);
