#pragma once
// A finished picture (the frame) encoded for other programs, without a toolkit: PNG for the
// clipboard, a drag and "另存为…", JPEG and WebP for "另存为…". Each format has its encoder of its
// own (pictures/png_encoder.h, pictures/jpeg/jpeg_encoder.h, pictures/webp_encoder.h); these are
// the settings the program writes them with, the same as the Linux program's Qt writers use.

#include "pictures/pixel_view.h"
#include "text/text.h"

enum class PictureEncoding { png, jpeg, webp };

// zlib level 1: within a copy's time budget for the 600 × 433 frame, at about a quarter of the
// raw size; the higher levels cost several times the time for a few per cent.
inline constexpr int kPngCompressionLevel = 1;
inline constexpr int kJpegQuality = 92;

// The opaque picture in that format, PNG and WebP losslessly; empty when it could not be encoded
// (a picture with transparency included: nothing the program encodes has any).
ByteBlock encode_pixels(const PixelView& picture, PictureEncoding encoding);
