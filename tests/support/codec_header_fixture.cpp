#include "support/codec_header_fixture.h"

#include <vector>

namespace {

class BitWriter {
  public:
    // The low `count` bits of `value`, first the highest; a field wider than 64 bits (a sub-layer's
    // profile flags) starts with zeros.
    void bits(std::uint64_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            bits_.push_back(i < 64 && (value >> i & 1U) != 0);
        }
    }
    void exp_golomb(std::uint64_t value) {
        const std::uint64_t coded = value + 1;
        int length = 0;
        while (coded >> length > 1) {
            ++length;
        }
        bits(0, length);
        bits(coded, length + 1);
    }
    // The payload closed by its trailing one bit, and for HEVC with a 03 after every two zero
    // bytes that a byte of 0 to 3 follows.
    ByteBlock payload(bool emulation_prevention = true) const {
        std::vector<bool> closed = bits_;
        closed.push_back(true);
        while (closed.size() % 8 != 0) {
            closed.push_back(false);
        }
        ByteBlock out;
        int zeros = 0;
        for (std::size_t i = 0; i < closed.size(); i += 8) {
            std::uint8_t byte = 0;
            for (std::size_t j = 0; j < 8; ++j) {
                byte = std::uint8_t(byte << 1 | (closed[i + j] ? 1 : 0));
            }
            if (emulation_prevention && zeros >= 2 && byte <= 3) {
                out.push_back(3);
                zeros = 0;
            }
            out.push_back(byte);
            zeros = byte == 0 ? zeros + 1 : 0;
        }
        return out;
    }

  private:
    std::vector<bool> bits_;
};

}  // namespace

ByteBlock hevc_sequence_parameter_set(const SequenceParameterSetFields& fields) {
    BitWriter sps;
    sps.bits(0, 4);  // video parameter set 0
    sps.bits(std::uint64_t(fields.sub_layers), 3);
    sps.bits(1, 1);
    // General profile (Main), compatibility flags, constraint flags, level 3.0: mostly zeros,
    // so the payload needs emulation prevention.
    sps.bits(1, 8);
    sps.bits(0x60000000, 32);
    sps.bits(0x900000000000, 48);
    sps.bits(90, 8);
    for (int i = 0; i < fields.sub_layers; ++i) {
        sps.bits(3, 2);  // profile and level present
    }
    if (fields.sub_layers > 0) {
        sps.bits(0, 2 * (8 - fields.sub_layers));
    }
    for (int i = 0; i < fields.sub_layers; ++i) {
        sps.bits(0, 88);
        sps.bits(90, 8);
    }
    sps.exp_golomb(0);
    sps.exp_golomb(std::uint64_t(fields.chroma_format));
    if (fields.chroma_format == 3) {
        sps.bits(0, 1);
    }
    sps.exp_golomb(fields.width);
    sps.exp_golomb(fields.height);
    sps.bits(0, 1);                  // no conformance window
    sps.exp_golomb(0);               // 8-bit luma
    sps.exp_golomb(0);               // 8-bit chroma
    ByteBlock nal_unit{0x42, 0x01};  // type 33, layer 0, temporal id 1
    const ByteBlock payload = sps.payload();
    nal_unit.insert(nal_unit.end(), payload.begin(), payload.end());
    return nal_unit;
}

ByteBlock av1_sequence_header(const Av1SequenceHeaderFields& fields) {
    BitWriter header;
    header.bits(0, 3);  // main profile
    header.bits(1, 1);  // a still picture
    header.bits(fields.reduced_still_picture_header ? 1 : 0, 1);
    if (fields.reduced_still_picture_header) {
        header.bits(8, 5);  // level 4.0
    } else {
        header.bits(fields.timing_and_decoder_model ? 1 : 0, 1);
        if (fields.timing_and_decoder_model) {
            header.bits(1001, 32);
            header.bits(60000, 32);
            header.bits(1, 1);        // equal picture interval
            header.bits(0b00101, 5);  // uvlc 4: two zeros, a one, then "01"
            header.bits(1, 1);        // decoder model info
            header.bits(15, 5);       // 16-bit buffer delays
            header.bits(1, 32);
            header.bits(31, 5);
            header.bits(31, 5);
        }
        header.bits(1, 1);  // initial display delays given
        header.bits(std::uint64_t(fields.operating_points - 1), 5);
        for (int i = 0; i < fields.operating_points; ++i) {
            header.bits(0x101, 12);
            header.bits(i == 0 ? 12 : 4, 5);  // level 5.0 (with a tier bit), then 3.0
            if (i == 0) {
                header.bits(1, 1);
            }
            if (fields.timing_and_decoder_model) {
                header.bits(1, 1);
                header.bits(0xABCD, 16);
                header.bits(0x1234, 16);
                header.bits(0, 1);
            }
            header.bits(1, 1);
            header.bits(9, 4);
        }
    }
    const auto bits_for = [](std::uint64_t value) {
        int bits = 1;
        while (bits < 64 && value >> bits != 0) {
            ++bits;
        }
        return bits;
    };
    const int width_bits = bits_for(fields.max_width - 1);
    const int height_bits = bits_for(fields.max_height - 1);
    header.bits(std::uint64_t(width_bits - 1), 4);
    header.bits(std::uint64_t(height_bits - 1), 4);
    header.bits(fields.max_width - 1, width_bits);
    header.bits(fields.max_height - 1, height_bits);
    header.bits(0, 3);  // no frame id numbers, 64x64 superblocks, no filter intra
    return header.payload(false);
}

ByteBlock av1_obu(int type, const ByteBlock& payload, bool size_field, bool extension) {
    ByteBlock obu{std::uint8_t(type << 3 | (extension ? 4 : 0) | (size_field ? 2 : 0))};
    if (extension) {
        obu.push_back(0x08);
    }
    if (size_field) {
        std::uint64_t size = payload.size();
        do {
            const auto byte = std::uint8_t(size & 0x7F);
            size >>= 7;
            obu.push_back(size != 0 ? byte | 0x80 : byte);
        } while (size != 0);
    }
    obu.insert(obu.end(), payload.begin(), payload.end());
    return obu;
}
