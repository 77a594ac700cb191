#pragma once
// The JPEG decoder's single ways of reading a file (pictures/jpeg/jpeg_box_decoder_internal.h)
// with Qt's sizes and images, for the tests that compare them.

#include <QImage>
#include <QSize>

#include "pictures/jpeg/jpeg_box_decoder_internal.h"

QImage decode_jpeg_kept_scans_for_box(ByteView bytes, QSize box);
QImage decode_jpeg_halves_for_box(ByteView bytes, QSize box);
ScanFilter jpeg_scan_filter_for_box(ByteView bytes, QSize box);
RestartSplit jpeg_restart_split_for_box(ByteView bytes, QSize box);
