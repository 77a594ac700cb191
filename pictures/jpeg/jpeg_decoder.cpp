/*
 * Qt wrappers for the Linux program: each turns the QSize box into a PictureSize, calls the
 * plain-value function of the same way, and hands any optional pixels to qimage_of, so every
 * decoding choice stays in the plain-value code.
 */
#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/jpeg/jpeg_decoder_internal.h"

#include "pictures/qt_pixels.h"

QImage decode_jpeg_for_box(ByteView bytes, QSize box) {
    return qimage_of(decode_jpeg_pixels(bytes, picture_size_of(box)));
}

QImage decode_jpeg_kept_scans_for_box(ByteView bytes, QSize box) {
    return qimage_of(decode_jpeg_kept_scans_pixels(bytes, picture_size_of(box)));
}

QImage decode_jpeg_halves_for_box(ByteView bytes, QSize box) {
    return qimage_of(decode_jpeg_halves_pixels(bytes, picture_size_of(box)));
}

QImage decode_jpeg_file_for_box(const ReadableFile& file, QSize box) {
    return qimage_of(decode_jpeg_file_pixels(file, picture_size_of(box)));
}

ScanFilter jpeg_scan_filter_for_box(ByteView bytes, QSize box) {
    return jpeg_scan_filter_for_box(bytes, picture_size_of(box));
}

RestartSplit jpeg_restart_split_for_box(ByteView bytes, QSize box) {
    return jpeg_restart_split_for_box(bytes, picture_size_of(box));
}
