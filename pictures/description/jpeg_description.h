#pragma once
// A JPEG's description: an APP1 Exif segment with ImageDescription (what cameras, file managers
// and most viewers read) and an APP1 XMP segment with dc:description (what photo managers and
// web tools read), right after the JFIF header, where both are looked for.

#include <string_view>

#include "platform/result.h"
#include "text/text.h"

Result<ByteBlock> jpeg_with_description(ByteView jpeg, std::string_view utf8_description,
                                        std::string_view xmp_packet);
