#pragma once
// Byte-position text operations. Every search, split, trim, replace and lower-casing steps over a
// byte of 0x80 or above together with the byte after it, so a match never starts inside a
// two-byte character (a GB18030 four-byte character is two such pairs and stays aligned too).

#include <cstdint>
#include <optional>

#include "text/text.h"

Text integer_to_text(std::int32_t value);
// Nothing in the program writes a real number today; it stays as the other half of the text
// layer's number forms, which settings and headers are read and written with, so a caller never
// grows a second, different one.
Text real_to_text(double value);
Text bytes_to_text(ByteView bytes);
ByteBlock text_to_bytes(const Text& text);
std::int32_t text_to_integer(const Text& text);

// Positions are 1-based; -1 when nothing is found. A left-out start is a state of its own.
int find_text(const Text& text, const Text& sought, std::optional<int> start = std::nullopt,
              bool ignore_case = false);
int find_text_last(const Text& text, const Text& sought, std::optional<int> start = std::nullopt,
                   bool ignore_case = false);

Text left_text(const Text& text, int count);
Text right_text(const Text& text, int count);
Text middle_text(const Text& text, int start, int count);
Text trim_spaces(const Text& text);
Text remove_spaces(const Text& text);
Text replace_text(const Text& text, const Text& sought, const Text& replacement);
TextList split_text(const Text& text, const Text& delimiter);
Text to_lower_ascii(const Text& text);
Text blank_text(int count);
Text repeat_text(int count, const Text& text);
