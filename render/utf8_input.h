#pragma once
// Text that reaches the renderer from outside (arguments, batch files) is UTF-8; it is checked
// before it is converted, so malformed bytes are named as an error instead of becoming U+FFFD in
// a caption or a file name that does not exist.

#include <optional>
#include <string_view>

#include "text/text.h"

// The text in the program's code page, or nothing when `utf8` is not valid UTF-8.
std::optional<Text> text_from_checked_utf8(std::string_view utf8);
