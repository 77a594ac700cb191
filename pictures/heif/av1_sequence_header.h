#pragma once
// The largest frame an AV1 sequence header declares. Its decoders allocate frames up to that
// size (a still picture's frame is exactly that size), whatever the container says the image
// is, so an AVIF file is judged by it before the decoder sees the file.

#include <functional>
#include <optional>

#include "pictures/heif/coded_picture_size.h"
#include "text/text.h"

// Calls `each` with the type and payload of every OBU (open bitstream unit) in `obus`, in order;
// false when one does not read (a header or size cut short, a payload overrunning the bytes).
bool for_each_obu(ByteView obus, const std::function<void(int type, ByteView payload)>& each);

inline constexpr int kAv1SequenceHeader = 1;

// max_frame_width_minus_1 + 1 and max_frame_height_minus_1 + 1 of a sequence header OBU's
// payload; nullopt when it ends before them.
std::optional<CodedPictureSize> av1_max_frame_size(ByteView sequence_header);
