/*
 * Finds where a baseline JPEG with restart markers can be cut in two. plan_restart_cut works from
 * the geometry alone and picks the restart interval that starts the lower half. find_restart_split
 * then reads the file once through one cursor: HeaderWalk takes the segments up to the first
 * scan's data, and walk_restart_markers counts the markers in that data up to the EOI. Every
 * refusal goes out through refused, which carries only the verdict and leaves all offsets zero.
 */
#include "pictures/jpeg/jpeg_restart_split.h"

#include <numeric>
#include <optional>

#include "pictures/jpeg/jpeg_cursor.h"

namespace {

// Every segment costs a little work; a file of endless tiny ones is not a photo.
constexpr int kMaxSegments = 4096;
// The longest frame or scan header of up to four components, with room to spare.
constexpr std::size_t kMaxHeaderBytes = 64;
// The markers RST0 to RST7 count round.
constexpr std::uint64_t kRestartNumbers = 8;
constexpr int kFirstRestart = 0xD0;
constexpr int kTem = 0x01;
constexpr int kBaselineFrame = 0xC0;
constexpr int kExtendedFrame = 0xC1;

// Division rounded up: 1000 pixels in MCUs 16 wide give 63.
std::uint64_t rounded_up(std::uint64_t value, std::uint64_t step) {
    return (value + step - 1) / step;
}

RestartSplit refused(RestartSplitVerdict verdict) {
    RestartSplit split;
    split.verdict = verdict;
    return split;
}

// The headers up to the first scan's data: where the frame keeps its height and where the data
// begins.
class HeaderWalk {
  public:
    HeaderWalk(JpegCursor& in, const RestartGeometry& geometry) : in_(in), geometry_(geometry) {}

    // Nothing when the headers fit; else why not.
    std::optional<RestartSplitVerdict> run(RestartSplit& split) {
        const auto first = in_.next();
        const auto second = in_.next();
        // The file must open with SOI; any other first two bytes, or fewer than two, count as
        // malformed.
        if (!first || !second || *first != 0xFF || *second != kJpegSoi) {
            return RestartSplitVerdict::malformed;
        }
        for (int segments = 0; segments < kMaxSegments; ++segments) {
            const std::optional<JpegMarker> marker = read_jpeg_marker(in_, cut_);
            if (!marker) {
                return stop();
            }
            const int code = marker->code;
            if (code == kJpegSoi || code == kJpegEoi || code == kTem || is_jpeg_restart(code)) {
                return RestartSplitVerdict::malformed;
            }
            if (code == kJpegSos) {
                // A scan header before any frame header is refused; the scan header's body is read
                // only to reach the data after it.
                if (!frame_seen_ || !read_jpeg_segment_body(in_, cut_, kMaxHeaderBytes)) {
                    return stop();
                }
                split.data_begin = in_.offset();
                return std::nullopt;
            }
            const auto verdict = is_jpeg_frame_header(code) ? read_frame(code, split) : skip();
            if (verdict) {
                return verdict;
            }
        }
        return RestartSplitVerdict::malformed;
    }

  private:
    // A failed read counts as cut when the file ended during the walk, and as malformed otherwise.
    RestartSplitVerdict stop() const {
        return cut_ ? RestartSplitVerdict::cut : RestartSplitVerdict::malformed;
    }

    std::optional<RestartSplitVerdict> read_frame(int code, RestartSplit& split) {
        // Length, precision, then the height.
        const std::uint64_t height_at = in_.offset() + 3;
        const auto body = read_jpeg_segment_body(in_, cut_, kMaxHeaderBytes);
        // A second frame header, or one too short to hold height and width, is refused. The read
        // comes first, so a file ending inside the body still reports cut.
        if (!body || frame_seen_ || body->size() < 5) {
            return stop();
        }
        if (code != kBaselineFrame && code != kExtendedFrame) {
            return RestartSplitVerdict::not_baseline;
        }
        const std::vector<std::uint8_t>& frame = *body;
        // The body starts after the length field: precision at 0, height at 1 and 2, width at 3
        // and 4, which matches height_at.
        const int height = (frame[1] << 8) | frame[2];
        const int width = (frame[3] << 8) | frame[4];
        // The cut was planned from `geometry`, so a frame of another size would put the planned
        // interval on the wrong rows.
        if (height != geometry_.height || width != geometry_.width) {
            return RestartSplitVerdict::malformed;
        }
        frame_seen_ = true;
        split.height_at = height_at;
        return std::nullopt;
    }

    std::optional<RestartSplitVerdict> skip() {
        const auto high = in_.next();
        const auto low = in_.next();
        if (!high || !low) {
            cut_ = true;
            return stop();
        }
        // The length counts its own two bytes, so anything under 2 is malformed, and length - 2
        // bytes follow.
        const int length = (*high << 8) | *low;
        if (length < 2) {
            return RestartSplitVerdict::malformed;
        }
        if (!in_.skip(static_cast<std::uint64_t>(length - 2))) {
            cut_ = true;
            return stop();
        }
        return std::nullopt;
    }

    JpegCursor& in_;
    const RestartGeometry& geometry_;
    bool frame_seen_ = false;
    bool cut_ = false;
};

// Passes the scan's data: exactly `intervals - 1` restart markers in their order, the one that
// opens interval `seam` noted, then the EOI.
RestartSplitVerdict walk_restart_markers(JpegCursor& in, const RestartCut& cut,
                                         RestartSplit& split) {
    std::uint64_t markers = 0;
    while (const std::optional<JpegMarker> marker = next_marker_in_data(in)) {
        if (marker->code == kJpegEoi) {
            split.data_end = marker->start;
            // intervals - 1 markers separate the intervals, so the EOI must come after exactly
            // that many.
            return markers + 1 == cut.intervals ? RestartSplitVerdict::split
                                                : RestartSplitVerdict::markers_out_of_order;
        }
        const auto expected = static_cast<int>(kFirstRestart + markers % kRestartNumbers);
        // RST codes must run RST0 to RST7 and round again, with none beyond the intervals - 1 the
        // geometry allows.
        if (marker->code != expected || markers + 1 >= cut.intervals) {
            return RestartSplitVerdict::markers_out_of_order;
        }
        // The n-th marker opens interval n (counted from 0), so this is the marker before the
        // lower half; seam_end is the byte just after it.
        if (++markers == cut.interval) {
            split.seam_begin = marker->start;
            split.seam_end = in.offset();
        }
    }
    return RestartSplitVerdict::cut;
}

}  // namespace

RestartCut plan_restart_cut(const RestartGeometry& geometry) {
    RestartCut cut;
    // No DRI, or a DRI of 0, leaves no markers to cut at.
    if (geometry.restart_interval <= 0) {
        cut.verdict = RestartSplitVerdict::no_restart_interval;
        return cut;
    }
    if (geometry.width <= 0 || geometry.height <= 0 || geometry.mcu_width <= 0 ||
        geometry.mcu_height <= 0) {
        cut.verdict = RestartSplitVerdict::malformed;
        return cut;
    }
    const auto interval = static_cast<std::uint64_t>(geometry.restart_interval);
    const std::uint64_t row_mcus = rounded_up(static_cast<std::uint64_t>(geometry.width),
                                              static_cast<std::uint64_t>(geometry.mcu_width));
    const std::uint64_t rows = rounded_up(static_cast<std::uint64_t>(geometry.height),
                                          static_cast<std::uint64_t>(geometry.mcu_height));
    cut.intervals = rounded_up(row_mcus * rows, interval);
    // Interval k opens a row when k × interval is a whole number of rows, and its marker is
    // RST7 when k is a multiple of eight.
    const std::uint64_t opens_row = row_mcus / std::gcd(interval, row_mcus);
    const std::uint64_t step = std::lcm(opens_row, kRestartNumbers);
    const std::uint64_t below = cut.intervals / 2 / step * step;
    const auto row_of = [&](std::uint64_t k) { return k * interval / row_mcus; };
    const auto off_middle = [&](std::uint64_t k) {
        const std::uint64_t twice = 2 * row_of(k);
        return twice > rows ? twice - rows : rows - twice;
    };
    // Of the two multiples of step around the middle interval, the one whose row lies nearer half
    // the rows wins, below on a tie. In the example, 96 starts row 24, exactly half of 48, against
    // row 26 for 104, so k = 96 and top_height = 384.
    const std::uint64_t k = off_middle(below) <= off_middle(below + step) ? below : below + step;
    const std::uint64_t row = row_of(k);
    // k = 0 would leave the top half empty and k ≥ intervals the bottom one. A row outside the
    // middle half keeps the default verdict, no_cut_near_middle.
    if (k == 0 || k >= cut.intervals || 4 * row < rows || 4 * row > 3 * rows) {
        return cut;
    }
    cut.verdict = RestartSplitVerdict::split;
    cut.interval = k;
    cut.top_height = static_cast<int>(row) * geometry.mcu_height;
    return cut;
}

RestartSplit find_restart_split(const JpegChunks& chunks, const RestartGeometry& geometry) {
    // Planning first refuses on the geometry alone, before any byte is read.
    const RestartCut cut = plan_restart_cut(geometry);
    if (cut.verdict != RestartSplitVerdict::split) {
        return refused(cut.verdict);
    }
    // One cursor serves both walks, so the marker walk starts at data_begin, where HeaderWalk
    // stopped.
    JpegCursor in(chunks);
    RestartSplit split;
    if (const auto verdict = HeaderWalk(in, geometry).run(split)) {
        return refused(*verdict);
    }
    const RestartSplitVerdict verdict = walk_restart_markers(in, cut, split);
    if (verdict != RestartSplitVerdict::split) {
        return refused(verdict);
    }
    split.verdict = verdict;
    split.top_height = cut.top_height;
    return split;
}
