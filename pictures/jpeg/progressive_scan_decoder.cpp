/*
 * Decodes the chosen scans of a progressive JPEG one MCU row at a time, without keeping the whole
 * picture's coefficients. ProgressiveRows holds one ScanDecoder per scan. Each ScanDecoder has its
 * own ScanBits reading position, Huffman tables, DC predictions, end-of-band run and restart
 * count, and these carry over from one call to the next. For each row, ProgressiveRows clears the
 * shared CoefficientRow and lets every scan in turn add its part: first DC, DC refinement, first
 * AC or AC refinement. Rows must therefore be asked for in order from 0, and row 0 is where the
 * tables are built.
 */
#include "pictures/jpeg/progressive_scan_decoder.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Codes of up to this many bits decode with a single lookup in a table of 512 entries.
constexpr int kLookaheadBits = 9;
// What one scan reads from the file at a time; each scan has its own.
constexpr std::size_t kScanBufferBytes = std::size_t{16} << 10;

// Rounds a positive quotient up. For example, a width of 1000 with 16-pixel MCUs gives (1000 + 15)
// / 16 = 63.
int ceil_div(std::int64_t a, std::int64_t b) {
    return static_cast<int>((a + b - 1) / b);
}

// The bits of one scan's entropy-coded data, most significant first, with stuffed zeros
// removed. At a marker or the data's end it supplies zero bits, as libjpeg does, and remembers
// whether a decode used any of them.
class ScanBits {
  public:
    ScanBits(const JpegReader& reader, JpegByteRange data)
        : reader_(reader), position_(data.begin), end_(data.end) {}

    // The count must be at most 32. Any refill leaves more than 56 bits, so the 16 bits a Huffman
    // decode peeks are always there. The shift picks the next `count` bits from the top of the
    // unread ones.
    std::uint32_t peek(int count) {
        if (available_ < count) {
            fill();
        }
        return static_cast<std::uint32_t>(bits_ >> (available_ - count)) & ((1U << count) - 1);
    }

    // Only valid after a peek of at least `count` bits; nothing here checks it.
    void drop(int count) { available_ -= count; }

    std::uint32_t take(int count) {
        const std::uint32_t value = peek(count);
        drop(count);
        return value;
    }

    // Whether a decode used bits that were not in the file.
    bool overran() const { return available_ < invented_; }

    // Passes the restart marker RSTn that must come now: the rest of the current byte is
    // padding.
    bool restart(int n) {
        // A scan that already used invented bits is damaged, so its restart is refused.
        if (overran()) {
            return false;
        }
        // The bits still buffered are treated as the padding before the marker, and they are
        // dropped with their invented count.
        available_ = 0;
        invented_ = 0;
        bits_ = 0;
        // When fill has not already stopped at the marker, it is read here. Extra 0xFF fill bytes
        // before the code are skipped, and data ending early fails.
        if (!marker_) {
            const auto ff = next_byte();
            auto code = next_byte();
            while (ff == 0xFF && code == 0xFF) {
                code = next_byte();
            }
            if (ff != 0xFF || !code) {
                return false;
            }
            marker_ = *code;
        }
        // RSTn codes run from 0xD0 to 0xD7. The marker is cleared either way, so the bytes after
        // it feed the next fill.
        const bool expected = *marker_ == 0xD0 + n;
        marker_.reset();
        return expected;
    }

  private:
    // Brings the bits available to more than 56, so most peeks need no refill.
    void fill() {
        // Each step appends one byte. 0xFF 0x00 is a stuffed 0xFF data byte, and further 0xFF
        // bytes are fill. Any other code is a marker: it is stored, and from then on, as at the
        // end of the data, only zero bytes are added and counted as invented. Stopping at 64 bits
        // at most keeps the shift within the uint64.
        while (available_ <= 56) {
            std::optional<std::uint8_t> byte;
            if (!marker_) {
                byte = next_byte();
                if (byte == 0xFF) {
                    auto code = next_byte();
                    while (code == 0xFF) {
                        code = next_byte();
                    }
                    if (code == 0x00) {
                        byte = 0xFF;
                    } else {
                        marker_ = code.value_or(0);
                        byte.reset();
                    }
                }
            }
            if (!byte) {
                invented_ += 8;
            }
            bits_ = (bits_ << 8) | byte.value_or(0);
            available_ += 8;
        }
    }

    // Reads the data in chunks of at most kScanBufferBytes and never past `end_`. An empty read
    // counts as the end.
    std::optional<std::uint8_t> next_byte() {
        if (at_ == buffer_.size()) {
            if (position_ >= end_) {
                return std::nullopt;
            }
            const ByteView got =
                reader_(position_, static_cast<std::size_t>(std::min<std::uint64_t>(
                                       end_ - position_, kScanBufferBytes)));
            if (got.empty()) {
                return std::nullopt;
            }
            buffer_.assign(got.begin(), got.end());
            position_ += got.size();
            at_ = 0;
        }
        return buffer_[at_++];
    }

    const JpegReader& reader_;
    std::uint64_t position_;
    std::uint64_t end_;
    std::vector<std::uint8_t> buffer_;
    std::size_t at_ = 0;
    std::uint64_t bits_ = 0;
    int available_ = 0;
    int invented_ = 0;  // zero bits at the end of `bits_` that the file did not have
    // The marker code fill stopped at, kept until restart consumes it. While it is set, fill adds
    // only zero bits.
    std::optional<int> marker_;
};

// A Huffman table ready for decoding: codes of up to kLookaheadBits bits by table, longer ones
// by the canonical order of codes.
class HuffmanDecoder {
  public:
    // Nothing when the definition is missing or describes no valid code (libjpeg refuses it).
    static std::optional<HuffmanDecoder> make(const HuffmanDefinition& definition) {
        if (!definition.defined) {
            return std::nullopt;
        }
        HuffmanDecoder decoder;
        decoder.symbols_ = definition.symbols;
        // Canonical codes: each length's codes follow one another. Moving to the next length
        // shifts the next code left by one.
        int code = 0;
        int index = 0;
        for (int length = 1; length <= 16; ++length) {
            const int count = definition.counts[static_cast<std::size_t>(length - 1)];
            decoder.first_code_[static_cast<std::size_t>(length)] = code;
            decoder.first_index_[static_cast<std::size_t>(length)] = index;
            // The codes of one length may not reach the all-ones code.
            if (count > 0 && code + count >= (1 << length)) {
                return std::nullopt;
            }
            for (int i = 0; i < count; ++i, ++code, ++index) {
                if (length <= kLookaheadBits) {
                    const int shift = kLookaheadBits - length;
                    // A short code fills every entry whose top bits equal it. Code 00 of length 2
                    // fills entries 0 to 127. Because the length is in the high byte, a filled
                    // entry is never zero.
                    for (int fill = 0; fill < (1 << shift); ++fill) {
                        decoder.lookahead_[static_cast<std::size_t>((code << shift) | fill)] =
                            static_cast<std::uint16_t>(
                                length << 8 | definition.symbols[static_cast<std::size_t>(index)]);
                    }
                }
            }
            // With no codes of this length, last falls below first and nothing matches.
            decoder.last_code_[static_cast<std::size_t>(length)] = code - 1;
            code <<= 1;
        }
        return decoder;
    }

    // The next symbol; nothing for a code the table does not have.
    std::optional<int> decode(ScanBits& bits) const {
        // A zero entry means no code of 9 bits or fewer begins these bits. Every short code is in
        // the table, so the slow search starts at length 10.
        const std::uint16_t entry = lookahead_[bits.peek(kLookaheadBits)];
        if (entry != 0) {
            bits.drop(entry >> 8);
            return entry & 0xFF;
        }
        for (int length = kLookaheadBits + 1; length <= 16; ++length) {
            const int code = static_cast<int>(bits.peek(length));
            const auto l = static_cast<std::size_t>(length);
            if (code <= last_code_[l] && code >= first_code_[l]) {
                bits.drop(length);
                return symbols_[static_cast<std::size_t>(first_index_[l] + code - first_code_[l])];
            }
        }
        // Also reached on all-ones bits, such as the one padding before a marker.
        return std::nullopt;
    }

  private:
    std::array<std::uint16_t, 1 << kLookaheadBits> lookahead_{};  // length << 8 | symbol
    // Indexed by code length from 1 to 16; index 0 is unused.
    std::array<int, 17> first_code_{};
    std::array<int, 17> last_code_{};
    std::array<int, 17> first_index_{};
    std::array<std::uint8_t, 256> symbols_{};
};

// The value of `size` extra bits, as JPEG's sign convention makes them.
int extend(std::uint32_t bits, int size) {
    // Bits below half the range are negative. With size 3, bits 010 give 2 - 8 + 1 = -5, and bits
    // 101 give 5.
    return bits < (1U << (size - 1)) ? static_cast<int>(bits) - (1 << size) + 1
                                     : static_cast<int>(bits);
}

// The shift goes through unsigned, so negative values shift as well. For example, -5 with a shift
// of 1 gives -10, truncated to 16 bits.
std::int16_t shifted(int value, int shift) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(value) << shift);
}

}  // namespace

McuGeometry::McuGeometry(const JpegFrame& frame) {
    int max_h = 1;
    int max_v = 1;
    for (int c = 0; c < frame.count; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // A one-component frame is coded one block per MCU, whatever its sampling factors say.
        h[i] = frame.count == 1 ? 1 : frame.components[i].h;
        v[i] = frame.count == 1 ? 1 : frame.components[i].v;
        max_h = std::max(max_h, h[i]);
        max_v = std::max(max_v, v[i]);
    }
    // For example, a width of 1000 with max_h 2 gives MCUs of 16 pixels, so 63 MCUs.
    mcus_wide = ceil_div(frame.width, 8 * max_h);
    mcu_rows = ceil_div(frame.height, 8 * max_v);
    for (int c = 0; c < frame.count; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // With chroma h 1 and max_h 2, a width of 1000 gives 63 chroma blocks and 125 luma blocks.
        // A row of 63 MCUs still spans 126 luma blocks, and the last one is padding that only
        // interleaved scans code.
        width_in_blocks[i] = ceil_div(std::int64_t{frame.width} * h[i], 8 * max_h);
        height_in_blocks[i] = ceil_div(std::int64_t{frame.height} * v[i], 8 * max_v);
    }
}

CoefficientRow::CoefficientRow(const McuGeometry& geometry, int components, std::uint32_t with_ac) {
    for (int c = 0; c < components; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // Bit c of `with_ac` gives component c all 64 coefficients; otherwise it keeps only DC.
        stride_[i] = (with_ac & (1U << c)) != 0 ? 64 : 1;
        wide_[i] = geometry.mcus_wide * geometry.h[i];
        blocks_[i].resize(static_cast<std::size_t>(wide_[i]) *
                          static_cast<std::size_t>(geometry.v[i]) *
                          static_cast<std::size_t>(stride_[i]));
    }
}

// Each row starts at zero because scans write only their own part, and refinements OR or add into
// what earlier scans left.
void CoefficientRow::clear() {
    for (auto& blocks : blocks_) {
        std::fill(blocks.begin(), blocks.end(), std::int16_t{0});
    }
}

// One scan with its place in the file and its entropy state.
class ScanDecoder {
  public:
    ScanDecoder(const JpegReader& reader, const JpegScan& scan)
        : scan_(scan), bits_(reader, scan.data) {}

    // Builds the scan's tables; false when one it uses is missing or invalid.
    bool prepare() {
        for (int c = 0; c < scan_.count; ++c) {
            const auto i = static_cast<std::size_t>(c);
            // DC refinement scans read one raw bit per block and need no table.
            if (scan_.ss == 0 && scan_.ah == 0) {
                dc_[i] = HuffmanDecoder::make(
                    scan_.tables.dc[static_cast<std::size_t>(scan_.dc_table[i])]);
                if (!dc_[i]) {
                    return false;
                }
            }
            if (scan_.ss > 0) {
                ac_ = HuffmanDecoder::make(
                    scan_.tables.ac[static_cast<std::size_t>(scan_.ac_table[i])]);
                if (!ac_) {
                    return false;
                }
            }
        }
        restarts_left_ = scan_.restart_interval;
        return true;
    }

    // Interleaved scans go MCU by MCU, coding each component's h by v blocks. Block positions are
    // relative to the row.
    bool decode_row(int row, const McuGeometry& geometry, CoefficientRow& coefficients) {
        if (scan_.count > 1) {
            for (int mcu = 0; mcu < geometry.mcus_wide; ++mcu) {
                if (!start_unit()) {
                    return false;
                }
                for (int c = 0; c < scan_.count; ++c) {
                    const int component = scan_.components[static_cast<std::size_t>(c)];
                    const auto i = static_cast<std::size_t>(component);
                    for (int y = 0; y < geometry.v[i]; ++y) {
                        for (int x = 0; x < geometry.h[i]; ++x) {
                            if (!decode_block(
                                    c, coefficients.block(component, mcu * geometry.h[i] + x, y))) {
                                return false;
                            }
                        }
                    }
                }
                // Checked after each MCU: bits the file did not have mean the data ran out or hit
                // a marker too early.
                if (bits_.overran()) {
                    return false;
                }
            }
            return true;
        }
        const int component = scan_.components[0];
        const auto i = static_cast<std::size_t>(component);
        if (scan_.ss > 0 && coefficients.stride(component) == 1) {
            return false;  // an AC band of a component kept as DC only
        }
        // A non-interleaved scan covers only the component's real blocks, v block rows per MCU
        // row. With v 2, row 3 covers block rows 6 and 7, or only 6 when height_in_blocks is 7.
        const int first = row * geometry.v[i];
        const int last = std::min(first + geometry.v[i], geometry.height_in_blocks[i]);
        for (int y = first; y < last; ++y) {
            for (int x = 0; x < geometry.width_in_blocks[i]; ++x) {
                // The single component of such a scan is slot 0 for tables and predictions.
                if (!start_unit() ||
                    !decode_block(0, coefficients.block(component, x, y - first)) ||
                    bits_.overran()) {
                    return false;
                }
            }
        }
        return true;
    }

  private:
    // Counts the unit against the restart interval, passing the restart marker when it is due.
    bool start_unit() {
        // An interval of 0 means the scan has no restart markers.
        if (scan_.restart_interval == 0) {
            return true;
        }
        // The marker comes before the first unit of each new interval, and it resets the DC
        // predictions and any end-of-band run. With an interval of 2, RST0 comes before unit 3 and
        // RST1 before unit 5, and the number wraps after 7.
        if (restarts_left_ == 0) {
            if (!bits_.restart(next_restart_)) {
                return false;
            }
            next_restart_ = (next_restart_ + 1) & 7;
            restarts_left_ = scan_.restart_interval;
            predictions_.fill(0);
            end_of_bands_ = 0;
        }
        --restarts_left_;
        return true;
    }

    bool decode_block(int c, std::int16_t* block) {
        // The scan's kind comes from its band start and the previous approximation bit.
        if (scan_.ss == 0) {
            return scan_.ah == 0 ? dc_first(c, block) : dc_refine(block);
        }
        return scan_.ah == 0 ? ac_first(block) : ac_refine(block);
    }

    bool dc_first(int c, std::int16_t* block) {
        const auto i = static_cast<std::size_t>(c);
        const auto size = dc_[i]->decode(bits_);
        // A size of 0 means a difference of 0 with no extra bits.
        if (!size || *size > 15) {
            return false;
        }
        const int difference = *size == 0 ? 0 : extend(bits_.take(*size), *size);
        // Wraps as libjpeg's int does on a damaged file; a sound one stays far from it.
        predictions_[i] = static_cast<int>(static_cast<std::uint32_t>(predictions_[i]) +
                                           static_cast<std::uint32_t>(difference));
        // The prediction keeps the reduced value; the stored coefficient is shifted up by the
        // approximation bit.
        block[0] = shifted(predictions_[i], scan_.al);
        return true;
    }

    bool dc_refine(std::int16_t* block) {
        // One raw bit per block sets DC bit `al`.
        if (bits_.take(1) != 0) {
            block[0] = static_cast<std::int16_t>(block[0] | (1 << scan_.al));
        }
        return true;
    }

    bool ac_first(std::int16_t* block) {
        // The block lies inside an end-of-band run: its band stays zero and reads no bits.
        if (end_of_bands_ > 0) {
            --end_of_bands_;
            return true;
        }
        for (int k = scan_.ss; k <= scan_.se; ++k) {
            const auto symbol = ac_->decode(bits_);
            if (!symbol) {
                return false;
            }
            // The symbol is RRRRSSSS. A size means skip `run` zeros and then place a value. Run 15
            // with size 0 skips 16 zeros, 15 here and one by the loop's ++k. Anything else is an
            // end-of-band.
            const int run = *symbol >> 4;
            const int size = *symbol & 15;
            if (size != 0) {
                k += run;
                if (k > scan_.se) {
                    return false;
                }
                block[k] = shifted(extend(bits_.take(size), size), scan_.al);
            } else if (run == 15) {
                k += 15;
            } else {
                // This block ends here, and 2^run - 1 plus `run` extra bits more blocks follow.
                // Run 2 with bits 01 gives 4 more.
                end_of_bands_ = (1 << run) - 1;
                if (run > 0) {
                    end_of_bands_ += static_cast<int>(bits_.take(run));
                }
                break;
            }
        }
        return true;
    }

    // Adds a correction bit to a coefficient already known to be non-zero.
    void correct(std::int16_t& coefficient) {
        // Only adds the bit when it is not already set, moving away from zero. With al 1, 4
        // becomes 6 and -4 becomes -6.
        const int bit = 1 << scan_.al;
        if (bits_.take(1) != 0 && (coefficient & bit) == 0) {
            coefficient = static_cast<std::int16_t>(coefficient + (coefficient >= 0 ? bit : -bit));
        }
    }

    bool ac_refine(std::int16_t* block) {
        int k = scan_.ss;
        if (end_of_bands_ == 0) {
            for (; k <= scan_.se; ++k) {
                const auto symbol = ac_->decode(bits_);
                if (!symbol) {
                    return false;
                }
                int run = *symbol >> 4;
                const int size = *symbol & 15;
                int value = 0;
                if (size != 0) {
                    // A coefficient that first becomes non-zero has magnitude exactly 1 << al, so
                    // only size 1 is valid.
                    if (size != 1) {
                        return false;
                    }
                    value = bits_.take(1) != 0 ? 1 << scan_.al : -(1 << scan_.al);
                } else if (run != 15) {
                    // Unlike first AC scans, the run counts this block too, because its remaining
                    // band still needs the correction bits read below.
                    end_of_bands_ = 1 << run;
                    if (run > 0) {
                        end_of_bands_ += static_cast<int>(bits_.take(run));
                    }
                    break;
                }
                // Passes `run` zero coefficients, correcting the non-zero ones on the way.
                for (; k <= scan_.se; ++k) {
                    // The loop stops on the zero where the run runs out, which is where a new
                    // value goes. With run 15 and no value, it stops on the sixteenth zero, and
                    // the outer ++k passes it.
                    if (block[k] != 0) {
                        correct(block[k]);
                    } else if (--run < 0) {
                        break;
                    }
                }
                if (value != 0) {
                    if (k > scan_.se) {
                        return false;
                    }
                    block[k] = static_cast<std::int16_t>(value);
                }
            }
        }
        // Blocks in an end-of-band run read no symbols but still take one correction bit for each
        // non-zero coefficient left in the band.
        if (end_of_bands_ > 0) {
            for (; k <= scan_.se; ++k) {
                if (block[k] != 0) {
                    correct(block[k]);
                }
            }
            --end_of_bands_;
        }
        return true;
    }

    const JpegScan& scan_;
    ScanBits bits_;
    std::array<std::optional<HuffmanDecoder>, 4> dc_;
    std::optional<HuffmanDecoder> ac_;
    std::array<int, 4> predictions_{};
    // Blocks left in the current end-of-band run, carried across rows and cleared at each restart.
    int end_of_bands_ = 0;
    int restarts_left_ = 0;
    // The RSTn number expected next, from 0 to 7.
    int next_restart_ = 0;
};

ProgressiveRows::ProgressiveRows(const JpegReader& reader, const JpegFrame& frame,
                                 const std::vector<JpegScan>& scans, std::uint32_t with_ac)
    : geometry_(frame), row_(geometry_, frame.count, with_ac) {
    // One decoder per scan, kept in the given order, so each refinement scan runs after the scans
    // it refines.
    for (const JpegScan& scan : scans) {
        decoders_.push_back(std::make_unique<ScanDecoder>(reader, scan));
    }
}

ProgressiveRows::~ProgressiveRows() = default;

bool ProgressiveRows::decode_row(int row) {
    // Tables are built once, before the first row. A failure there fails the row.
    if (row == 0) {
        for (const auto& decoder : decoders_) {
            if (!decoder->prepare()) {
                return false;
            }
        }
    }
    row_.clear();
    // Stops at the first scan that fails, leaving the row partly decoded.
    return std::all_of(decoders_.begin(), decoders_.end(), [&](const auto& decoder) {
        return decoder->decode_row(row, geometry_, row_);
    });
}
