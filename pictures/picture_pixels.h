#pragma once
// Pictures decoded for a box without Qt, for the Windows program: the formats it decodes so far
// (JPEG, the photos people drop most), told from their bytes as everywhere else; anything else
// is no picture there yet.

#include <optional>

#include "pictures/pixels.h"
#include "platform/files.h"
#include "text/text.h"

// The picture stretched to exactly `box`, opaque 0xFFRRGGBB; nothing for bytes it cannot show.
std::optional<Pixels> decode_picture_pixels(ByteView bytes, PictureSize box);

// The same read from an opened file, which is never held in memory whole.
std::optional<Pixels> decode_picture_file_pixels(const ReadableFile& file, PictureSize box);
