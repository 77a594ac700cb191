#pragma once
// Video codecs' own headers written bit by bit as encoders write them, for tests of what a decoder
// would be told: HEVC sequence parameter sets (emulation-prevention bytes included) and AV1
// sequence headers with the OBUs that carry them.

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

struct Av1SequenceHeaderFields {
    std::uint64_t max_width;
    std::uint64_t max_height;
    bool reduced_still_picture_header = true;
    // Of a full header: timing information with a decoder model, and this many operating points,
    // each with a decoder model and an initial display delay, the first above level 3.3.
    bool timing_and_decoder_model = false;
    int operating_points = 1;
};

// The sequence header's payload.
ByteBlock av1_sequence_header(const Av1SequenceHeaderFields& fields);

// An OBU of `type` around `payload`, with its size field (or without it: running to the end of
// whatever holds it) and with an extension byte when asked.
ByteBlock av1_obu(int type, const ByteBlock& payload, bool size_field = true,
                  bool extension = false);
