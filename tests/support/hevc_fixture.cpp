#include "support/hevc_fixture.h"

#include <vector>

namespace {

class BitWriter {
  public:
    void bits(std::uint64_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            bits_.push_back((value >> i & 1U) != 0);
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
    // The payload closed by its stop bit, with a 03 after every two zero bytes that a byte of 0
    // to 3 follows.
    ByteBlock payload() const {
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
            if (zeros >= 2 && byte <= 3) {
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
