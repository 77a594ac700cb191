#pragma once
// HEVC sequence parameter sets written bit by bit as an encoder writes them, emulation-prevention
// bytes included, for tests of what a decoder would be told.

#include <cstdint>

#include "text/text.h"

struct SequenceParameterSetFields {
    std::uint64_t width;
    std::uint64_t height;
    int sub_layers = 0;  // sps_max_sub_layers_minus1, each with a profile and a level
    int chroma_format = 1;
};

// The NAL unit, its two-byte header first, as far as the bit depths.
ByteBlock hevc_sequence_parameter_set(const SequenceParameterSetFields& fields);
