#pragma once
// Which kind of picture a byte block holds, told from its first six bytes alone: the file name
// never counts, and anything not listed (PNG included) is not a picture the boxes show.

#include <cstddef>

#include "text/text.h"

// How many leading bytes tell the format.
inline constexpr std::size_t kSniffedBytes = 6;

enum class PictureFormat { none, bmp, jpeg, icon, cursor, gif };

PictureFormat sniff_picture_format(ByteView bytes);
