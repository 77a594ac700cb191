#pragma once
// A JPEG file's markers and segments read a piece at a time, without decoding anything: what the
// scan filter and the restart split both walk.

#include <cstdint>
#include <optional>
#include <vector>

#include "pictures/jpeg/jpeg_scan_filter.h"

inline constexpr int kJpegDht = 0xC4;
inline constexpr int kJpegJpg = 0xC8;
inline constexpr int kJpegDac = 0xCC;
inline constexpr int kJpegSoi = 0xD8;
inline constexpr int kJpegEoi = 0xD9;
inline constexpr int kJpegSos = 0xDA;
inline constexpr int kJpegDri = 0xDD;

constexpr bool is_jpeg_restart(int code) {
    return code >= 0xD0 && code <= 0xD7;
}

constexpr bool is_jpeg_frame_header(int code) {
    return code >= 0xC0 && code <= 0xCF && code != kJpegDht && code != kJpegJpg && code != kJpegDac;
}

// Reads the file's pieces in order, one byte or one run at a time.
class JpegCursor {
  public:
    explicit JpegCursor(const JpegChunks& chunks) : chunks_(chunks) {}

    // The next byte, or nothing at the end of the file.
    std::optional<std::uint8_t> next() {
        if (!available()) {
            return std::nullopt;
        }
        return chunk_[position_++];
    }

    bool skip(std::uint64_t count);

    // Consumes bytes up to and including the next 0xFF; false at the end of the file.
    bool pass_next_ff();

    std::uint64_t offset() const { return base_ + position_; }

  private:
    bool available();

    const JpegChunks& chunks_;
    ByteView chunk_;
    std::size_t position_ = 0;
    std::uint64_t base_ = 0;
    bool ended_ = false;
};

struct JpegMarker {
    std::uint64_t start = 0;  // the first 0xFF, fill bytes included
    int code = 0;
};

// A marker: 0xFF, any fill bytes, the code. Nothing at the end of the file (`cut` is set then)
// or when something else stands there (libjpeg would skip such garbage with a warning; the
// readers of this file do not guess).
std::optional<JpegMarker> read_jpeg_marker(JpegCursor& in, bool& cut);

// The next marker inside entropy-coded data, restart markers included (a 0xFF followed by 0x00
// is data); nothing when the file ends first.
std::optional<JpegMarker> next_marker_in_data(JpegCursor& in);

// A segment's body of at most `most` bytes, after its length; `cut` is set when the file ends
// inside it.
std::optional<std::vector<std::uint8_t>> read_jpeg_segment_body(JpegCursor& in, bool& cut,
                                                                std::size_t most);
