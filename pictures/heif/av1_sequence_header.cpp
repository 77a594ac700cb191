/*
 * Reads an AV1 bitstream. for_each_obu splits a byte run into OBUs using their headers and
 * optional LEB128 sizes. av1_max_frame_size walks a sequence header's fields bit by bit with Bits
 * until it reaches the maximum frame size. Bits records a read past the end instead of stopping,
 * so the walk reads straight through and checks for failure once at the end. Its operating-point
 * loop also checks for failure, so a truncated header does not spin through up to 32 points.
 */
#include "pictures/heif/av1_sequence_header.h"

#include <cstdint>

namespace {

// The bits of a payload, most significant first; a read past the end marks the reading failed
// and reads zero bits.
class Bits {
  public:
    explicit Bits(ByteView bytes) : bytes_(bytes) {}

    std::uint64_t take(int count) {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (at_ >= bytes_.size() * 8) {
                failed_ = true;
                return 0;
            }
            // at_ / 8 picks the byte, and 7 - at_ % 8 picks the bit counting from the top.
            value = value << 1 | (bytes_[at_ / 8] >> (7 - at_ % 8) & 1U);
            ++at_;
        }
        return value;
    }

    // A variable-length unsigned number (uvlc): 32 or more leading zeros stand for 2^32 - 1.
    void skip_uvlc() {
        int zeros = 0;
        // After the end of the bytes, take keeps returning 0, so the failure check is what ends
        // this loop.
        while (!failed_ && take(1) == 0) {
            ++zeros;
        }
        // Example: the bits 0 0 1 give two zeros, so two more bits are read as the value.
        take(zeros >= 32 ? 0 : zeros);
    }

    bool failed() const { return failed_; }

  private:
    ByteView bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// A little-endian base-128 number of up to eight bytes; nullopt when cut short.
std::optional<std::uint64_t> leb128(ByteView bytes, std::size_t& at) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        if (at >= bytes.size()) {
            return std::nullopt;
        }
        const std::uint8_t byte = bytes[at++];
        // Example: bytes 0x96 0x01 give 0x16 + (1 << 7) = 150.
        value |= std::uint64_t(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    return value;
}

}  // namespace

bool for_each_obu(ByteView obus, const std::function<void(int type, ByteView payload)>& each) {
    std::size_t at = 0;
    while (at < obus.size()) {
        const std::uint8_t header = obus[at++];
        // Example: header 0x0A gives type 1, a sequence header, with a size field present and no
        // extension byte.
        const int type = header >> 3 & 15;
        if ((header & 0x04) != 0) {  // an extension byte with temporal and spatial ids
            if (at >= obus.size()) {
                return false;
            }
            ++at;
        }
        // Without a size field, the payload runs to the end of `obus`.
        std::uint64_t size = obus.size() - at;
        if ((header & 0x02) != 0) {
            const std::optional<std::uint64_t> given = leb128(obus, at);
            // Comparing against the bytes left keeps both the subspan and the advance of `at` in
            // range. A size of 0 still passes an empty payload to `each`.
            if (!given || *given > obus.size() - at) {
                return false;
            }
            size = *given;
        }
        each(type, obus.subspan(at, std::size_t(size)));
        at += std::size_t(size);
    }
    return true;
}

std::optional<CodedPictureSize> av1_max_frame_size(ByteView sequence_header) {
    Bits header(sequence_header);
    header.take(3);             // seq_profile
    header.take(1);             // still_picture
    // A reduced header carries only a level, with no timing information and no operating points.
    if (header.take(1) != 0) {  // reduced_still_picture_header
        header.take(5);         // seq_level_idx
    } else {
        bool decoder_model_info = false;
        int buffer_delay_bits = 0;
        if (header.take(1) != 0) {      // timing_info_present_flag
            header.take(64);            // num_units_in_display_tick, time_scale
            if (header.take(1) != 0) {  // equal_picture_interval
                header.skip_uvlc();
            }
            decoder_model_info = header.take(1) != 0;
            if (decoder_model_info) {
                // This reads buffer_delay_length_minus_1. Then num_units_in_decoding_tick (32
                // bits) and two 5-bit lengths are skipped.
                buffer_delay_bits = int(header.take(5)) + 1;
                header.take(32 + 5 + 5);
            }
        }
        const bool initial_display_delay = header.take(1) != 0;
        const auto operating_points = int(header.take(5)) + 1;
        for (int i = 0; i < operating_points && !header.failed(); ++i) {
            header.take(12);           // operating_point_idc
            if (header.take(5) > 7) {  // seq_level_idx, then seq_tier above level 3.3
                header.take(1);
            }
            if (decoder_model_info && header.take(1) != 0) {
                // This skips the decoder and encoder buffer delays, each buffer_delay_bits wide,
                // plus one flag.
                header.take(2 * buffer_delay_bits + 1);
            }
            if (initial_display_delay && header.take(1) != 0) {
                header.take(4);
            }
        }
    }
    // Example: a 4-bit field of 10 gives an 11-bit width field, and a width field of 1919 gives a
    // width of 1920.
    const int width_bits = int(header.take(4)) + 1;
    const int height_bits = int(header.take(4)) + 1;
    const std::uint64_t width = header.take(width_bits) + 1;
    const std::uint64_t height = header.take(height_bits) + 1;
    // One check here covers every read above.
    if (header.failed()) {
        return std::nullopt;
    }
    return CodedPictureSize{width, height};
}
