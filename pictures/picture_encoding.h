#pragma once
// A finished picture encoded for other programs: PNG for the clipboard, a drag and "另存为…",
// JPEG and WebP for "另存为…". Qt's writers do all three, so one path serves every format:
// its PNG writer is libpng, its JPEG writer libjpeg with a JFIF header, and its WebP writer
// (Qt's image format plugins) turns lossless at quality 100.

#include <QImage>

#include "text/text.h"

enum class PictureEncoding { png, jpeg, webp };

// zlib level 1: within a copy's time budget for the 600 × 433 frame, at about a quarter of the
// raw size; the higher levels cost several times the time for a few per cent.
inline constexpr int kPngCompressionLevel = 1;
inline constexpr int kJpegQuality = 92;

// The picture's pixels in that format, PNG and WebP losslessly; empty when it could not be
// encoded.
ByteBlock encode_picture(const QImage& picture, PictureEncoding encoding);
