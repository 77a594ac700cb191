#pragma once
// The 58 skins the program carries, numbered 1 to 58, each a complete skin file.

#include "text/text.h"

inline constexpr int kFirstBuiltInSkin = 1;
inline constexpr int kLastBuiltInSkin = 58;

// The skin of that number, or an empty view for a number outside 1 to 58.
ByteView built_in_skin(int number);
