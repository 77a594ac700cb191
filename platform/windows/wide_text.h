#pragma once
// Texts crossing to Windows' own interfaces, which take UTF-16 (the "W" functions): file paths,
// window texts, message boxes. Every character converts both ways; a lone surrogate from the
// system (NTFS names may hold one) becomes the code of U+FFFD.

#include <string>
#include <string_view>

#include "text/text.h"

std::wstring wide_from_text(const Text& text);
Text text_from_wide(std::wstring_view wide);

// Paths: the program's texts separate folders with "/", Windows with "\". The separators are
// swapped on the UTF-16 side, where "\" is always a separator; in the code page the byte of "\"
// is also the second byte of characters such as 誠.
std::wstring system_path(const Text& path);
Text text_path(std::wstring_view system_path);
