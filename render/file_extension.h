#pragma once
// The extension a file's name ends in, as the renderer's file types are told apart by it.

#include <string_view>

#include "text/text.h"

// Lower-case ASCII, without the dot; empty when the name (after the last "/") has no dot or is
// nothing but its extension. UTF-8 and GB18030 names alike: neither has "/" or "." inside a
// character.
Text lower_extension_of(std::string_view path);
