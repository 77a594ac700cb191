#include "pictures/jpeg/jpeg_scan_filter.h"

#include <algorithm>
#include <array>
#include <optional>

#include "pictures/jpeg/jpeg_cursor.h"
#include "pictures/limits.h"

namespace {

constexpr int kMaxComponents = 4;
constexpr int kCoefficients = 64;
// Every segment costs a little work; a file of endless tiny ones is not a photo.
constexpr int kMaxSegments = 4096;
// The longest frame or scan header of up to four components, with room to spare.
constexpr std::size_t kMaxHeaderBytes = 64;
// libjpeg's block smoothing estimates the first nine AC coefficients of a block; when a
// component has none of them in the file at all, it estimates the DC from the neighbours too.
constexpr int kLastSmoothedCoefficient = 9;

constexpr int kSof2 = 0xC2;
constexpr int kDqt = 0xDB;
constexpr std::size_t kMaxSegmentBytes = 0xFFFF;
// What one MCU of a scan of several components may hold.
constexpr int kMaxBlocksInMcu = 10;

// Passes over entropy-coded data: stuffed zeros and restart markers belong to it, any other
// marker ends it. Returns that marker (its start is where its 0xFF run starts); nothing when the
// file ends first.
std::optional<JpegMarker> pass_entropy_data(JpegCursor& in) {
    std::optional<JpegMarker> marker = next_marker_in_data(in);
    while (marker && is_jpeg_restart(marker->code)) {
        marker = next_marker_in_data(in);
    }
    return marker;
}

// How many low bits of each coefficient are still unknown after the scans so far: -1 before
// its first scan, 0 when it is exact.
class Progression {
  public:
    Progression() {
        for (auto& component : unknown_bits_) {
            component.fill(-1);
        }
    }

    // False when the scan does not continue what came before (a repeated first scan, a
    // refinement of the wrong bit).
    bool add(const JpegScan& scan) {
        for (int c = 0; c < scan.count; ++c) {
            auto& bits = unknown_bits_[static_cast<std::size_t>(
                scan.components[static_cast<std::size_t>(c)])];
            for (int k = scan.ss; k <= scan.se; ++k) {
                int& unknown = bits[static_cast<std::size_t>(k)];
                if (unknown != (scan.ah == 0 ? -1 : scan.ah)) {
                    return false;
                }
                unknown = scan.al;
            }
        }
        return true;
    }

    bool exact(int component, int from, int to) const {
        const auto& bits = unknown_bits_[static_cast<std::size_t>(component)];
        return std::all_of(bits.begin() + from, bits.begin() + to + 1,
                           [](int unknown) { return unknown == 0; });
    }

  private:
    std::array<std::array<int, kCoefficients>, kMaxComponents> unknown_bits_{};
};

std::optional<JpegFrame> parse_frame(const std::vector<std::uint8_t>& body) {
    // Precision, height, width, component count, then id, sampling and table per component.
    if (body.size() < 6 || body[0] != 8) {
        return std::nullopt;
    }
    JpegFrame frame;
    frame.height = (body[1] << 8) | body[2];
    frame.width = (body[3] << 8) | body[4];
    frame.count = body[5];
    if (frame.width == 0 || frame.height == 0 || frame.count < 1 || frame.count > kMaxComponents ||
        body.size() != 6 + 3 * static_cast<std::size_t>(frame.count)) {
        return std::nullopt;
    }
    for (int i = 0; i < frame.count; ++i) {
        const std::size_t at = 6 + 3 * static_cast<std::size_t>(i);
        JpegComponent component{body[at], body[at + 1] >> 4, body[at + 1] & 0x0F, body[at + 2]};
        if (frame.index_of(component.id) >= 0 || component.h < 1 || component.h > 4 ||
            component.v < 1 || component.v > 4 || component.quant_table > 3) {
            return std::nullopt;
        }
        frame.components[static_cast<std::size_t>(i)] = component;
    }
    return frame;
}

// The tables a DHT segment defines, into their slots; false when one does not fit.
bool parse_huffman_tables(const std::vector<std::uint8_t>& body, HuffmanSlots& slots) {
    std::size_t at = 0;
    while (at < body.size()) {
        if (body.size() - at < 17) {
            return false;
        }
        const int table_class = body[at] >> 4;
        const int slot = body[at] & 0x0F;
        if (table_class > 1 || slot > 3) {
            return false;
        }
        HuffmanDefinition definition;
        definition.defined = true;
        std::size_t symbols = 0;
        for (std::size_t i = 0; i < 16; ++i) {
            definition.counts[i] = body[at + 1 + i];
            symbols += definition.counts[i];
        }
        at += 17;
        if (symbols > definition.symbols.size() || body.size() - at < symbols) {
            return false;
        }
        std::copy_n(body.begin() + static_cast<std::ptrdiff_t>(at), symbols,
                    definition.symbols.begin());
        at += symbols;
        (table_class == 0 ? slots.dc : slots.ac)[static_cast<std::size_t>(slot)] = definition;
    }
    return true;
}

// A progressive scan header whose parameters are in range and mean one thing: a DC scan of one
// or more components, or an AC band of one component.
std::optional<JpegScan> parse_scan(const std::vector<std::uint8_t>& body, const JpegFrame& frame) {
    if (body.empty()) {
        return std::nullopt;
    }
    JpegScan scan;
    scan.count = body[0];
    if (scan.count < 1 || scan.count > frame.count ||
        body.size() != 4 + 2 * static_cast<std::size_t>(scan.count)) {
        return std::nullopt;
    }
    std::uint32_t seen = 0;
    for (int c = 0; c < scan.count; ++c) {
        const int index = frame.index_of(body[1 + 2 * static_cast<std::size_t>(c)]);
        if (index < 0 || (seen & (1U << index)) != 0) {
            return std::nullopt;
        }
        seen |= 1U << index;
        scan.components[static_cast<std::size_t>(c)] = index;
        const int tables = body[2 + 2 * static_cast<std::size_t>(c)];
        scan.dc_table[static_cast<std::size_t>(c)] = tables >> 4;
        scan.ac_table[static_cast<std::size_t>(c)] = tables & 0x0F;
        if ((tables >> 4) > 3 || (tables & 0x0F) > 3) {
            return std::nullopt;
        }
    }
    const std::size_t tail = 1 + 2 * static_cast<std::size_t>(scan.count);
    scan.ss = body[tail];
    scan.se = body[tail + 1];
    scan.ah = body[tail + 2] >> 4;
    scan.al = body[tail + 2] & 0x0F;
    const bool dc = scan.ss == 0 && scan.se == 0;
    const bool ac = scan.ss > 0 && scan.ss <= scan.se && scan.se < kCoefficients && scan.count == 1;
    const bool bits = scan.al <= 13 && (scan.ah == 0 || scan.al == scan.ah - 1);
    if (!(dc || ac) || !bits) {
        return std::nullopt;
    }
    return scan;
}

int blocks_in_mcu(const JpegFrame& frame) {
    if (frame.count == 1) {
        return 1;
    }
    int blocks = 0;
    for (int i = 0; i < frame.count; ++i) {
        blocks += frame.components[static_cast<std::size_t>(i)].h *
                  frame.components[static_cast<std::size_t>(i)].v;
    }
    return blocks;
}

class Filter {
  public:
    Filter(const JpegChunks& chunks, std::uint32_t needing_ac)
        : in_(chunks), needing_ac_(needing_ac) {}

    ScanFilter run() {
        const auto first = in_.next();
        const auto second = in_.next();
        if (!first || !second || *first != 0xFF || *second != kJpegSoi) {
            return finish(ScanFilterVerdict::malformed);
        }
        std::uint64_t boundary = in_.offset();
        std::optional<JpegMarker> marker = read_jpeg_marker(in_, cut_);
        for (int segments = 0; marker && segments < kMaxSegments; ++segments) {
            if (marker->code == kJpegEoi) {
                end_ = in_.offset();
                return finish(verdict());
            }
            if (marker->code == kJpegSoi || marker->code == 0x01 || is_jpeg_restart(marker->code)) {
                return finish(ScanFilterVerdict::malformed);
            }
            if (marker->code == kJpegSos) {
                // The scan's data ends at the next marker, which becomes `marker`.
                const JpegMarker sos = *marker;
                if (const auto stop = read_scan(sos, marker)) {
                    return finish(*stop);
                }
                if (cut_) {
                    end_ = sos.start;
                    return finish(verdict());
                }
                continue;
            }
            const auto stop = is_jpeg_frame_header(marker->code) ? read_frame(marker->code)
                                                                 : read_segment(*marker);
            if (cut_) {
                end_ = marker->start;  // a cut segment is left out whole
                return finish(verdict());
            }
            if (stop) {
                return finish(*stop);
            }
            boundary = in_.offset();
            marker = read_jpeg_marker(in_, cut_);
        }
        if (cut_) {
            end_ = boundary;
            return finish(verdict());
        }
        return finish(ScanFilterVerdict::malformed);
    }

  private:
    std::optional<ScanFilterVerdict> read_frame(int code) {
        const auto body = read_jpeg_segment_body(in_, cut_, kMaxHeaderBytes);
        if (cut_) {
            return std::nullopt;
        }
        if (frame_) {
            return ScanFilterVerdict::malformed;
        }
        if (code != kSof2) {
            return ScanFilterVerdict::not_progressive;
        }
        frame_ = body ? parse_frame(*body) : std::nullopt;
        return frame_ ? std::nullopt : std::optional(ScanFilterVerdict::malformed);
    }

    std::optional<ScanFilterVerdict> skip_segment() {
        const auto high = in_.next();
        const auto low = in_.next();
        if (!high || !low) {
            cut_ = true;
            return std::nullopt;
        }
        const int length = (*high << 8) | *low;
        if (length < 2) {
            return ScanFilterVerdict::malformed;
        }
        cut_ = !in_.skip(static_cast<std::uint64_t>(length - 2));
        return std::nullopt;
    }

    // Any other segment. Huffman tables and the restart interval are kept for the rewrite; the
    // segments before the first scan that describe the picture are copied into it.
    std::optional<ScanFilterVerdict> read_segment(const JpegMarker& marker) {
        if (marker.code == kJpegDht || marker.code == kJpegDri) {
            const auto body = read_jpeg_segment_body(in_, cut_, kMaxSegmentBytes);
            if (cut_) {
                return std::nullopt;
            }
            const bool read =
                body && (marker.code == kJpegDht ? parse_huffman_tables(*body, tables_)
                                                 : body->size() == 2);
            if (!read) {
                return ScanFilterVerdict::malformed;
            }
            if (marker.code == kJpegDri) {
                restart_interval_ = ((*body)[0] << 8) | (*body)[1];
            }
            return std::nullopt;
        }
        if (marker.code == kDqt && scans_ > 0) {
            quant_tables_move_ = true;
        }
        const auto stop = skip_segment();
        if (!stop && !cut_ && scans_ == 0) {
            header_segments_.push_back({marker.start, in_.offset()});
        }
        return stop;
    }

    // Reads a scan's header and passes its data; `next` becomes the marker after it.
    std::optional<ScanFilterVerdict> read_scan(JpegMarker sos, std::optional<JpegMarker>& next) {
        const auto body = read_jpeg_segment_body(in_, cut_, kMaxHeaderBytes);
        if (cut_) {
            return std::nullopt;
        }
        if (!frame_ || ++scans_ > kMaxJpegScans) {
            return ScanFilterVerdict::malformed;
        }
        const auto scan = body ? parse_scan(*body, *frame_) : std::nullopt;
        if (!scan) {
            return ScanFilterVerdict::malformed;
        }
        const bool skipped = scan->ss > 0 && (needing_ac_ & (1U << scan->components[0])) == 0;
        if (skipped && scan->ss <= kLastSmoothedCoefficient) {
            low_ac_started_ |= 1U << scan->components[0];
        }
        const std::uint64_t data_begin = in_.offset();
        next = pass_entropy_data(in_);
        if (!next) {
            // Cut inside the scan: a skipped one costs nothing, a needed one is incomplete.
            cut_ = true;
            if (skipped) {
                skipped_scans_ += 1;
                skipped_bytes_ += in_.offset() - sos.start;
            }
            return std::nullopt;
        }
        if (skipped) {
            kept_.push_back({range_begin_, sos.start});
            range_begin_ = next->start;
            skipped_scans_ += 1;
            skipped_bytes_ += next->start - sos.start;
        } else if (!progression_.add(*scan)) {
            return ScanFilterVerdict::malformed;
        } else {
            kept_scans_.push_back(*scan);
            JpegScan& kept = kept_scans_.back();
            kept.data = {data_begin, next->start};
            kept.restart_interval = restart_interval_;
            kept.tables = tables_;
        }
        return std::nullopt;
    }

    ScanFilterVerdict verdict() const {
        if (!frame_) {
            return ScanFilterVerdict::malformed;
        }
        for (int c = 0; c < frame_->count; ++c) {
            const bool needs_ac = (needing_ac_ & (1U << c)) != 0;
            if (!progression_.exact(c, 0, needs_ac ? kCoefficients - 1 : 0)) {
                return ScanFilterVerdict::needed_data_missing;
            }
            if (!needs_ac && (low_ac_started_ & (1U << c)) == 0) {
                return ScanFilterVerdict::dc_estimated;
            }
        }
        return skipped_scans_ > 0 ? ScanFilterVerdict::exact : ScanFilterVerdict::nothing_to_skip;
    }

    ScanFilter finish(ScanFilterVerdict verdict) {
        ScanFilter result;
        result.verdict = verdict;
        result.file_bytes = in_.offset();
        result.skipped_bytes = skipped_bytes_;
        result.skipped_scans = skipped_scans_;
        if (verdict == ScanFilterVerdict::exact) {
            kept_.push_back({range_begin_, std::max(range_begin_, end_)});
            std::erase_if(kept_,
                          [](const JpegByteRange& range) { return range.begin == range.end; });
            result.kept = std::move(kept_);
            result.frame = *frame_;
            result.components_needing_ac = needing_ac_;
            result.scans = std::move(kept_scans_);
            result.header_segments = std::move(header_segments_);
            result.rewritable = !quant_tables_move_ && blocks_in_mcu(*frame_) <= kMaxBlocksInMcu;
        }
        return result;
    }

    JpegCursor in_;
    std::uint32_t needing_ac_;
    std::optional<JpegFrame> frame_;
    Progression progression_;
    std::vector<JpegByteRange> kept_;
    std::uint64_t range_begin_ = 0;
    std::uint64_t end_ = 0;
    std::uint64_t skipped_bytes_ = 0;
    std::uint32_t low_ac_started_ = 0;
    HuffmanSlots tables_;
    int restart_interval_ = 0;
    bool quant_tables_move_ = false;
    std::vector<JpegScan> kept_scans_;
    std::vector<JpegByteRange> header_segments_;
    int skipped_scans_ = 0;
    int scans_ = 0;
    bool cut_ = false;
};

}  // namespace

int JpegFrame::index_of(int id) const {
    for (int i = 0; i < count; ++i) {
        if (components[static_cast<std::size_t>(i)].id == id) {
            return i;
        }
    }
    return -1;
}

ScanFilter filter_jpeg_scans(const JpegChunks& chunks, std::uint32_t components_needing_ac) {
    return Filter(chunks, components_needing_ac).run();
}
