#pragma once
// The one place where texts cross between the program's code page (GB18030) and the outside:
// UTF-8 file-system paths and UTF-8 text. Conversion is lossless for every Unicode character.
// Bytes that are not valid GB18030 never crash a conversion and never vanish silently: each
// such byte becomes U+FFFD in the UTF-8 result (and the reverse direction does the same for
// malformed UTF-8).

#include <string>
#include <string_view>

#include "text/text.h"

std::string utf8_from_text(const Text& text);
Text text_from_utf8(std::string_view utf8);
