#pragma once
// A finished picture encoded for other programs: PNG for the clipboard, a drag and "另存为…",
// JPEG and WebP for "另存为…". Qt's writers do all three, so one path serves every format:
// its PNG writer is libpng, its JPEG writer libjpeg with a JFIF header, and its WebP writer
// (Qt's image format plugins) turns lossless at quality 100. The formats and their settings are
// those the Windows program's own encoders write with (pictures/pixel_encoding.h).

#include <QImage>

#include "pictures/pixel_encoding.h"
#include "text/text.h"

// The picture's pixels in that format, PNG and WebP losslessly; empty when it could not be
// encoded.
ByteBlock encode_picture(const QImage& picture, PictureEncoding encoding);
