#pragma once
// The JPEG decoder (pictures/jpeg/jpeg_box_decoder.h) with Qt's sizes and images, for the Linux
// program: the decoded pixels become the QImage without a copy.

#include <QImage>
#include <QSize>

#include "pictures/jpeg/jpeg_box_decoder.h"

QImage decode_jpeg_for_box(ByteView bytes, QSize box);
QImage decode_jpeg_file_for_box(const ReadableFile& file, QSize box);
