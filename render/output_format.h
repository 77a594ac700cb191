#pragma once
// The picture files a rendered frame is written as, told by the name's extension.

#include <optional>
#include <string_view>

#include "frame/frame_model.h"
#include "text/text.h"

enum class OutputFormat { png, jpeg, webp, bmp };

// By the extension, in any case: .png, .jpg or .jpeg, .webp, .bmp; nothing for any other name.
// UTF-8 and GB18030 names alike: neither has "/" or "." inside a character.
std::optional<OutputFormat> output_format_for(std::string_view path);

// The frame's file in that format: a BMP is byte for byte the file "保存" writes, the others hold
// the same pixels (PNG and WebP losslessly). Empty when it could not be encoded.
ByteBlock encode_frame(const FrameModel& frame, OutputFormat format);
