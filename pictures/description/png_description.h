#pragma once
// A PNG's description: an iTXt "Description" chunk (the keyword PNG defines for a picture's
// description, which viewers show) and the XMP packet in an iTXt "XML:com.adobe.xmp" chunk (what
// photo managers and web tools read), both UTF-8 and uncompressed, placed before the pixels so
// readers that stop at the image data still see them.

#include <string_view>

#include "platform/result.h"
#include "text/text.h"

Result<ByteBlock> png_with_description(ByteView png, std::string_view utf8_description,
                                       std::string_view xmp_packet);
