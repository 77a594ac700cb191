/*
 * Reads a JPEG file's bytes through a cursor that pulls chunks on demand from a JpegChunks
 * callback. It keeps the absolute offset as the sum of the finished chunks' sizes plus the
 * position in the current one. The marker and segment readers here build only on next() and
 * pass_next_ff(), so none of them holds the whole file.
 */
#include "pictures/jpeg/jpeg_cursor.h"

#include <algorithm>
#include <cstring>

// Moves across chunk boundaries a piece at a time and returns false when the file ends first.
// Skipping 0 returns true without pulling a chunk.
bool JpegCursor::skip(std::uint64_t count) {
    while (count > 0) {
        if (!available()) {
            return false;
        }
        const std::uint64_t step = std::min<std::uint64_t>(count, chunk_.size() - position_);
        position_ += step;
        count -= step;
    }
    return true;
}

bool JpegCursor::pass_next_ff() {
    while (available()) {
        const auto* from = chunk_.data() + position_;
        // memchr searches only the rest of the current chunk; when there is no 0xFF in it, the
        // whole chunk is consumed and the loop pulls the next one.
        const void* hit = std::memchr(from, 0xFF, chunk_.size() - position_);
        if (hit != nullptr) {
            position_ += static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - from) + 1;
            return true;
        }
        position_ = chunk_.size();
    }
    return false;
}

bool JpegCursor::available() {
    while (position_ == chunk_.size()) {
        if (ended_) {
            return false;
        }
        // base_ grows by the finished chunk's size before that chunk is replaced, which keeps
        // offset() absolute; an empty chunk sets ended_, so chunks_ is never called again.
        base_ += chunk_.size();
        chunk_ = chunks_();
        position_ = 0;
        ended_ = chunk_.empty();
    }
    return true;
}

std::optional<JpegMarker> next_marker_in_data(JpegCursor& in) {
    while (in.pass_next_ff()) {
        // offset() is already one past the 0xFF, so the marker start is recorded there, before any
        // fill bytes.
        const std::uint64_t ff_at = in.offset() - 1;
        std::optional<std::uint8_t> byte = in.next();
        while (byte && *byte == 0xFF) {
            byte = in.next();
        }
        if (!byte) {
            return std::nullopt;
        }
        if (*byte != 0x00) {
            return JpegMarker{ff_at, *byte};
        }
    }
    return std::nullopt;
}

std::optional<JpegMarker> read_jpeg_marker(JpegCursor& in, bool& cut) {
    const std::uint64_t start = in.offset();
    std::optional<std::uint8_t> byte = in.next();
    // Here a marker must stand right at the cursor: any other byte gives nothing, and cut stays
    // false because the file did not end.
    if (byte && *byte != 0xFF) {
        return std::nullopt;
    }
    while (byte && *byte == 0xFF) {
        byte = in.next();
    }
    if (!byte) {
        cut = true;
        return std::nullopt;
    }
    if (*byte == 0x00) {
        return std::nullopt;
    }
    return JpegMarker{start, *byte};
}

std::optional<std::vector<std::uint8_t>> read_jpeg_segment_body(JpegCursor& in, bool& cut,
                                                                std::size_t most) {
    const auto high = in.next();
    const auto low = in.next();
    if (!high || !low) {
        cut = true;
        return std::nullopt;
    }
    // The big-endian length counts its own two bytes, so 0x00 0x10 gives 16 and a body of 14; a
    // length under 2 or a body over most is refused without setting cut.
    const int length = (*high << 8) | *low;
    if (length < 2 || static_cast<std::size_t>(length - 2) > most) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> body(static_cast<std::size_t>(length - 2));
    for (auto& byte : body) {
        const auto read = in.next();
        if (!read) {
            cut = true;
            return std::nullopt;
        }
        byte = *read;
    }
    return body;
}
