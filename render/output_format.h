#pragma once
// The picture files a rendered frame is written as, told by the name's extension.

#include <optional>
#include <string_view>

#include "pictures/pixel_encoding.h"
#include "text/text.h"

enum class OutputFormat { png, jpeg, webp, bmp };

// By the extension, in any case: .png, .jpg or .jpeg, .webp, .bmp; nothing for any other name.
// UTF-8 and GB18030 names alike: neither has "/" or "." inside a character.
std::optional<OutputFormat> output_format_for(std::string_view path);

// The picture encoding a format other than BMP is written with; nothing for BMP, which is written
// as "保存" writes it.
std::optional<PictureEncoding> picture_encoding_of(OutputFormat format);
