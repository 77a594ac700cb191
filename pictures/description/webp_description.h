#pragma once
// A WebP's description: the XMP packet in its XMP chunk, the one place the format has for it. A
// simple file (one VP8 or VP8L chunk, as the encoders write) becomes an extended one, whose VP8X
// header says the chunk is there; the image chunk is kept byte for byte.

#include <string_view>

#include "platform/result.h"
#include "text/text.h"

Result<ByteBlock> webp_with_xmp(ByteView webp, std::string_view xmp_packet);
