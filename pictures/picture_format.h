#pragma once
// Which kind of picture a byte block holds, told from its first bytes alone: the file name never
// counts, and anything not listed is not a picture the boxes show.

#include <cstddef>

#include "text/text.h"

// How many leading bytes tell the format: the longest signature, PNG's.
inline constexpr std::size_t kSniffedBytes = 8;

enum class PictureFormat { none, bmp, jpeg, icon, cursor, gif, png };

PictureFormat sniff_picture_format(ByteView bytes);
