#include "pictures/heif/hevc_parameter_set.h"

namespace {

constexpr int kSequenceParameterSet = 33;

// The bits of a NAL unit's payload, read past its emulation-prevention bytes (the 03 an encoder
// puts after two zero bytes so that no start code appears inside). A read past the end marks the
// reading failed and reads zero bits.
class PayloadBits {
  public:
    explicit PayloadBits(ByteView payload) : payload_(payload) {}

    std::uint64_t bits(int count) {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = value << 1 | bit();
        }
        return value;
    }

    // An unsigned Exp-Golomb number; one of more than 32 bits fails the reading, as no field
    // read here can be that large.
    std::uint64_t exp_golomb() {
        int zeros = 0;
        while (!failed_ && bit() == 0) {
            if (++zeros > 32) {
                failed_ = true;
            }
        }
        return failed_ ? 0 : (std::uint64_t{1} << zeros) - 1 + bits(zeros);
    }

    bool failed() const { return failed_; }

  private:
    unsigned bit() {
        if (bit_ == 0 && !next_byte()) {
            failed_ = true;
            return 0;
        }
        --bit_;
        return (byte_ >> bit_) & 1U;
    }

    bool next_byte() {
        if (at_ < payload_.size() && zeros_ >= 2 && payload_[at_] == 3) {
            ++at_;
            zeros_ = 0;
        }
        if (at_ >= payload_.size()) {
            return false;
        }
        byte_ = payload_[at_++];
        zeros_ = byte_ == 0 ? zeros_ + 1 : 0;
        bit_ = 8;
        return true;
    }

    ByteView payload_;
    std::size_t at_ = 0;
    int zeros_ = 0;
    unsigned byte_ = 0;
    int bit_ = 0;
    bool failed_ = false;
};

}  // namespace

bool is_hevc_sequence_parameter_set(ByteView nal_unit) {
    return nal_unit.size() >= 2 && (nal_unit[0] >> 1 & 0x3F) == kSequenceParameterSet;
}

std::optional<CodedPictureSize> hevc_coded_picture_size(ByteView nal_unit) {
    if (!is_hevc_sequence_parameter_set(nal_unit)) {
        return std::nullopt;
    }
    PayloadBits sps(nal_unit.subspan(2));
    sps.bits(4);                               // sps_video_parameter_set_id
    const auto sub_layers = int(sps.bits(3));  // sps_max_sub_layers_minus1
    sps.bits(1);                               // sps_temporal_id_nesting_flag
    // profile_tier_level: the general profile and level, 96 bits, then what each sub-layer adds.
    sps.bits(96);
    bool profile_present[8] = {};
    bool level_present[8] = {};
    for (int i = 0; i < sub_layers; ++i) {
        profile_present[i] = sps.bits(1) != 0;
        level_present[i] = sps.bits(1) != 0;
    }
    if (sub_layers > 0) {
        sps.bits(2 * (8 - sub_layers));  // reserved_zero_2bits
    }
    for (int i = 0; i < sub_layers; ++i) {
        sps.bits(profile_present[i] ? 88 : 0);
        sps.bits(level_present[i] ? 8 : 0);
    }
    sps.exp_golomb();             // sps_seq_parameter_set_id
    if (sps.exp_golomb() == 3) {  // chroma_format_idc: 4:4:4 has separate_colour_plane_flag
        sps.bits(1);
    }
    const std::uint64_t width = sps.exp_golomb();
    const std::uint64_t height = sps.exp_golomb();
    if (sps.failed()) {
        return std::nullopt;
    }
    return CodedPictureSize{width, height};
}
