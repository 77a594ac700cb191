#pragma once
// Which kind of picture a byte block holds, told from its first bytes alone: the file name never
// counts, and anything not listed is not a picture the boxes show. Six bytes tell the older
// formats; a PNG needs its eight-byte signature, a WebP its whole twelve-byte RIFF header and a
// HEIF or AVIF the file-type box that opens it, with its major brand.

#include <cstddef>

#include "text/text.h"

// How many leading bytes tell any format.
inline constexpr std::size_t kSniffedBytes = 12;

enum class PictureFormat { none, bmp, jpeg, icon, cursor, gif, png, webp, tiff, heif };

PictureFormat sniff_picture_format(ByteView bytes);
