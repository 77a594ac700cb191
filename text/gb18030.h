#pragma once
// The program's code page decoded and encoded by tables of its own, for systems whose C library
// has no GB18030 converter (Windows has none). Every code maps to the character the Linux
// converter gives it (the tests compare all of them there) and every character back to its code.
//
// Bytes that start no valid code become U+FFFD one byte at a time, and malformed UTF-8 or UTF-16
// becomes the code of U+FFFD one unit at a time, so nothing vanishes silently; the converters of
// the Linux build do the same.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gb18030 {

struct DecodedCharacter {
    char32_t code_point;
    std::size_t length;  // the bytes of its code: 1, 2 or 4
};

// The character whose code starts at `at`, or nothing when the byte there starts no valid code
// (also when the code is cut off by the end).
std::optional<DecodedCharacter> decode_at(std::string_view bytes, std::size_t at);

// The character whose UTF-8 starts at `at`, or nothing when the bytes there are not UTF-8 as the
// standard defines it: no overlong forms, no surrogates, nothing past U+10FFFF, nothing cut off.
std::optional<DecodedCharacter> decode_utf8_at(std::string_view utf8, std::size_t at);

// Appends the UTF-8 of `code_point`, a Unicode scalar value.
void append_utf8(char32_t code_point, std::string& utf8);

// Appends the code of `code_point`, a Unicode scalar value (surrogates and values past U+10FFFF
// get the code of U+FFFD).
void append_code(char32_t code_point, std::string& bytes);

std::string utf8_from_code_page(std::string_view bytes);
std::u16string utf16_from_code_page(std::string_view bytes);

// Whether `utf8` is UTF-8 as the standard defines it: no overlong forms, no surrogates, nothing
// past U+10FFFF, nothing cut off.
bool is_valid_utf8(std::string_view utf8);

// U+0000 also becomes the code of U+FFFD: a text in the code page never holds a zero byte.
std::string code_page_from_utf8(std::string_view utf8);
std::string code_page_from_utf16(std::u16string_view utf16);

}  // namespace gb18030
