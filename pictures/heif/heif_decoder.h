#pragma once
// HEIC/HEIF and AVIF pictures (phone photos): the primary image with the file's own rotation,
// mirroring and crop applied, so a portrait photo stands upright. The sizes are checked before
// any pixel is decoded.
//
// A grid of HEVC tiles, as phones write their photos, is decoded tile by tile on every core
// straight into the box (pictures/heif/hevc_grid_decoder.h), so time and memory follow the box.
// Everything else goes through libheif, which has no scaled decode: the whole picture is decoded
// to interleaved 8-bit RGB(A), HDR pictures included, and then area-averaged to the box. A
// 24-megapixel photo therefore needs its coded planes (36 MB at 8 bits and 4:2:0) and the 72 MB
// RGB result (96 MB with alpha) at once, plus the codec's own buffers: well over a hundred
// megabytes for the moment of the decode. The log (orvanel.pictures) says which path took a
// picture, and why the tiled one left it to libheif.

#include <optional>

#include "pictures/pixels.h"
#include "text/text.h"

// The size the picture is shown at, after its rotation and crop; empty when the file's boxes do
// not read or the picture would be refused.
PictureSize heif_picture_size(ByteView bytes);

// The primary picture stretched to exactly `box` (aspect ratio not kept) and converted to sRGB:
// opaque, or premultiplied when it has an alpha channel. Nothing when the bytes do not decode,
// the box is empty or absurdly large, or the picture is bigger than any photo.
std::optional<Pixels> decode_heif_pixels(ByteView bytes, PictureSize box);
