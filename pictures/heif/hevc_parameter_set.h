#pragma once
// The picture size an HEVC sequence parameter set declares. The decoder allocates its pictures
// at that size, whatever the container says the image is, so a HEIF file is judged by it before
// the decoder sees the file.

#include <optional>

#include "pictures/heif/coded_picture_size.h"
#include "text/text.h"

// Whether the NAL unit (its two-byte header first, no start code) is a sequence parameter set.
bool is_hevc_sequence_parameter_set(ByteView nal_unit);

// pic_width_in_luma_samples and pic_height_in_luma_samples of the sequence parameter set
// `nal_unit`; nullopt when it is none or ends before them.
std::optional<CodedPictureSize> hevc_coded_picture_size(ByteView nal_unit);
