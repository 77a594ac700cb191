#include "pictures/jpeg/jpeg_sequential_source.h"

#include <array>

#include <jerror.h>

namespace {

// The rewrite's Huffman tables, one pair for every component. Neither is tuned to the picture:
// the stream only passes from this source to libjpeg. DC sizes 0 to 11 take four bits; the end
// of a block two, since most blocks of the rewrite have nothing else; every other AC symbol
// (run and size, or sixteen zeros) eight.
constexpr int kDcSymbols = 12;
constexpr int kAcSymbols = 162;
constexpr int kMaxDcSize = 11;
constexpr int kMaxAcSize = 10;
constexpr std::uint8_t kEndOfBlock = 0x00;
constexpr std::uint8_t kSixteenZeros = 0xF0;

struct RewriteTables {
    std::array<std::uint8_t, kAcSymbols> ac_symbols{};
    // Code and length by symbol.
    std::array<std::uint8_t, 256> dc_codes{}, dc_sizes{}, ac_codes{}, ac_sizes{};

    RewriteTables() {
        std::size_t n = 0;
        ac_symbols[n++] = kEndOfBlock;
        ac_symbols[n++] = kSixteenZeros;
        for (int run = 0; run < 16; ++run) {
            for (int size = 1; size <= kMaxAcSize; ++size) {
                ac_symbols[n++] = static_cast<std::uint8_t>(run << 4 | size);
            }
        }
        for (int size = 0; size < kDcSymbols; ++size) {
            dc_codes[static_cast<std::size_t>(size)] = static_cast<std::uint8_t>(size);
            dc_sizes[static_cast<std::size_t>(size)] = 4;
        }
        // Canonical codes: "00" for the end of a block, then eight-bit codes from 01000000 on.
        ac_codes[kEndOfBlock] = 0;
        ac_sizes[kEndOfBlock] = 2;
        for (std::size_t i = 1; i < ac_symbols.size(); ++i) {
            ac_codes[ac_symbols[i]] = static_cast<std::uint8_t>(0x40 + i - 1);
            ac_sizes[ac_symbols[i]] = 8;
        }
    }
};

const RewriteTables& rewrite_tables() {
    static const RewriteTables tables;
    return tables;
}

void put_u16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void put_marker(std::vector<std::uint8_t>& out, int code, int length) {
    out.push_back(0xFF);
    out.push_back(static_cast<std::uint8_t>(code));
    put_u16(out, length);
}

// How many bits the magnitude of `value` takes: its size category.
int size_of(int value) {
    unsigned magnitude = static_cast<unsigned>(value < 0 ? -value : value);
    int size = 0;
    while (magnitude != 0) {
        ++size;
        magnitude >>= 1;
    }
    return size;
}

}  // namespace

JpegSequentialSource::JpegSequentialSource(const JpegReader& reader, const ScanFilter& filter)
    : reader_(reader),
      filter_(filter),
      rows_(reader, filter.frame, filter.scans, filter.components_needing_ac) {}

boolean JpegSequentialSource::fill_buffer(j_decompress_ptr info) {
    if (!produce()) {
        // Damaged data: the decode fails here and the whole file is decoded as before, where
        // libjpeg makes what it makes of the damage.
        info->err->msg_code = JERR_INPUT_EOF;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
    if (out_.empty()) {
        info->src->next_input_byte = kJpegEndOfImage;
        info->src->bytes_in_buffer = sizeof kJpegEndOfImage;
    } else {
        info->src->next_input_byte = out_.data();
        info->src->bytes_in_buffer = out_.size();
    }
    return TRUE;
}

bool JpegSequentialSource::produce() {
    out_.clear();
    if (ended_) {
        return true;
    }
    if (next_row_ < 0) {
        next_row_ = 0;
        return write_headers();
    }
    if (next_row_ < rows_.geometry().mcu_rows) {
        return write_row(next_row_++);
    }
    finish_bits();
    out_.insert(out_.end(), std::begin(kJpegEndOfImage), std::end(kJpegEndOfImage));
    ended_ = true;
    return true;
}

bool JpegSequentialSource::write_headers() {
    out_ = {0xFF, 0xD8};
    // The segments that describe the picture (JFIF, Adobe's colour transform, quantisation
    // tables and the rest) as the file has them.
    for (const JpegByteRange& segment : filter_.header_segments) {
        for (std::uint64_t at = segment.begin; at < segment.end;) {
            const ByteView got = reader_(at, static_cast<std::size_t>(segment.end - at));
            if (got.empty()) {
                return false;
            }
            out_.insert(out_.end(), got.begin(), got.end());
            at += got.size();
        }
    }
    const JpegFrame& frame = filter_.frame;
    put_marker(out_, 0xC1, 8 + 3 * frame.count);  // extended sequential, Huffman-coded
    out_.push_back(8);
    put_u16(out_, frame.height);
    put_u16(out_, frame.width);
    out_.push_back(static_cast<std::uint8_t>(frame.count));
    for (int c = 0; c < frame.count; ++c) {
        const JpegComponent& component = frame.components[static_cast<std::size_t>(c)];
        out_.push_back(static_cast<std::uint8_t>(component.id));
        out_.push_back(static_cast<std::uint8_t>(component.h << 4 | component.v));
        out_.push_back(static_cast<std::uint8_t>(component.quant_table));
    }
    const RewriteTables& tables = rewrite_tables();
    put_marker(out_, 0xC4, 2 + 17 + kDcSymbols + 17 + kAcSymbols);
    out_.push_back(0x00);
    for (int length = 1; length <= 16; ++length) {
        out_.push_back(length == 4 ? kDcSymbols : 0);
    }
    for (int size = 0; size < kDcSymbols; ++size) {
        out_.push_back(static_cast<std::uint8_t>(size));
    }
    out_.push_back(0x10);
    for (int length = 1; length <= 16; ++length) {
        out_.push_back(length == 2 ? 1 : length == 8 ? kAcSymbols - 1 : 0);
    }
    out_.insert(out_.end(), tables.ac_symbols.begin(), tables.ac_symbols.end());
    put_marker(out_, 0xDA, 6 + 2 * frame.count);
    out_.push_back(static_cast<std::uint8_t>(frame.count));
    for (int c = 0; c < frame.count; ++c) {
        out_.push_back(static_cast<std::uint8_t>(frame.components[static_cast<std::size_t>(c)].id));
        out_.push_back(0x00);
    }
    out_.insert(out_.end(), {0, 63, 0});
    return true;
}

bool JpegSequentialSource::write_row(int row) {
    if (!rows_.decode_row(row)) {
        return false;
    }
    const McuGeometry& geometry = rows_.geometry();
    CoefficientRow& coefficients = rows_.coefficients();
    const int components = filter_.frame.count;
    if (components == 1) {
        for (int x = 0; x < geometry.width_in_blocks[0]; ++x) {
            if (!write_block(0, coefficients.block(0, x, 0), coefficients.stride(0))) {
                return false;
            }
        }
        return true;
    }
    for (int mcu = 0; mcu < geometry.mcus_wide; ++mcu) {
        for (int c = 0; c < components; ++c) {
            const auto i = static_cast<std::size_t>(c);
            for (int y = 0; y < geometry.v[i]; ++y) {
                for (int x = 0; x < geometry.h[i]; ++x) {
                    if (!write_block(c, coefficients.block(c, mcu * geometry.h[i] + x, y),
                                     coefficients.stride(c))) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

bool JpegSequentialSource::write_block(int component, const std::int16_t* block, int stride) {
    const RewriteTables& tables = rewrite_tables();
    int& last_dc = last_dc_[static_cast<std::size_t>(component)];
    if (!put_value(block[0] - last_dc, kMaxDcSize, tables.dc_codes.data(), tables.dc_sizes.data(),
                   0)) {
        return false;
    }
    last_dc = block[0];
    int zeros = 0;
    for (int k = 1; k < stride; ++k) {
        if (block[k] == 0) {
            ++zeros;
            continue;
        }
        for (; zeros > 15; zeros -= 16) {
            put_bits(tables.ac_codes[kSixteenZeros], tables.ac_sizes[kSixteenZeros]);
        }
        if (!put_value(block[k], kMaxAcSize, tables.ac_codes.data(), tables.ac_sizes.data(),
                       zeros)) {
            return false;
        }
        zeros = 0;
    }
    if (zeros > 0 || stride == 1) {
        put_bits(tables.ac_codes[kEndOfBlock], tables.ac_sizes[kEndOfBlock]);
    }
    return true;
}

// A value as its symbol (the run of zeros before it and its size) and its bits; false when it is
// too large for a sequential 8-bit file, which no sound progressive one holds.
bool JpegSequentialSource::put_value(int value, int max_size, const std::uint8_t* codes,
                                     const std::uint8_t* sizes, int run) {
    const int size = size_of(value);
    if (size > max_size) {
        return false;
    }
    const int symbol = run << 4 | size;
    put_bits(codes[symbol], sizes[symbol]);
    if (size > 0) {
        const int bits = value < 0 ? value + (1 << size) - 1 : value;
        put_bits(static_cast<std::uint32_t>(bits), size);
    }
    return true;
}

void JpegSequentialSource::put_bits(std::uint32_t bits, int count) {
    bit_buffer_ = (bit_buffer_ << count) | (bits & ((1U << count) - 1));
    bit_count_ += count;
    // Whole bytes leave four at a time; the buffer holds up to 31 + 16 bits.
    if (bit_count_ >= 32) {
        put_whole_bytes();
    }
}

void JpegSequentialSource::put_whole_bytes() {
    while (bit_count_ >= 8) {
        bit_count_ -= 8;
        const auto byte = static_cast<std::uint8_t>(bit_buffer_ >> bit_count_);
        out_.push_back(byte);
        if (byte == 0xFF) {
            out_.push_back(0x00);
        }
    }
}

// Pads the last byte with one bits, as the standard asks.
void JpegSequentialSource::finish_bits() {
    put_bits(0x7F, (8 - bit_count_ % 8) % 8);
    put_whole_bytes();
}
