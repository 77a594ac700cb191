#pragma once
// The pictures nothing else of ours reads, decoded on Windows by the system's own imaging
// component: BMP, icons and cursors, GIF (its first frame), TIFF, and whatever codecs the system
// has added.
// The same structure checks as on Linux come first, and a picture's declared size is checked
// before any of its pixels are decoded; rows are then scaled into the box as they come, so the
// box is the one buffer of ours that grows with the picture.

#include <cstdint>
#include <optional>

#include "pictures/picture_format.h"
#include "pictures/pixels.h"
#include "text/text.h"

// The most pixels a picture may declare: what the Linux program's decoders may set aside for a
// whole picture (256 MB at four bytes a pixel).
inline constexpr std::uint64_t kMostSourcePixels = std::uint64_t{1} << 26;

// The picture in `bytes`, of the sniffed `format`, stretched to exactly `box`: premultiplied.
// Nothing for bytes that do not decode or a picture too large.
std::optional<Pixels> decode_wic_pixels(ByteView bytes, PictureFormat format, PictureSize box);
