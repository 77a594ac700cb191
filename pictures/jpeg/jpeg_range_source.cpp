/*
 * Feeds libjpeg chosen byte ranges of a file, one read per refill, with a patch's bytes put in
 * place of the file's at one offset, and then the end-of-image bytes. positional_reader's views
 * live in one shared buffer and last only until its next read.
 */
#include "pictures/jpeg/jpeg_range_source.h"

#include <algorithm>
#include <limits>

#include "platform/files.h"

namespace {

// What one read of a file brings in.
constexpr std::size_t kReadBytes = std::size_t{64} << 10;

}  // namespace

JpegRangeSource::JpegRangeSource(const JpegReader& reader, std::vector<JpegByteRange> ranges,
                                 std::optional<JpegPatch> patch)
    : reader_(reader), ranges_(std::move(ranges)), patch_(patch) {
    // With no ranges the start is 0, and fill_buffer goes straight to the end-of-image bytes.
    position_ = ranges_.empty() ? 0 : ranges_.front().begin;
}

boolean JpegRangeSource::fill_buffer(j_decompress_ptr) {
    while (range_ < ranges_.size()) {
        const JpegByteRange& range = ranges_[range_];
        if (position_ < range.end) {
            if (patch_ && position_ == patch_->at) {
                // The patch replaces file bytes rather than adding to them. A 4-byte patch at 100
                // in a range ending at 102 gives libjpeg 2 bytes and moves position_ to 102.
                const auto count =
                    std::min<std::uint64_t>(patch_->bytes.size(), range.end - position_);
                position_ += count;
                manager_.pub().next_input_byte = patch_->bytes.data();
                manager_.pub().bytes_in_buffer = static_cast<std::size_t>(count);
                return TRUE;
            }
            // A read stops where the patch begins.
            const std::uint64_t until =
                patch_ && position_ < patch_->at ? std::min(range.end, patch_->at) : range.end;
            const ByteView got = reader_(
                position_, static_cast<std::size_t>(std::min<std::uint64_t>(
                               until - position_, std::numeric_limits<std::size_t>::max())));
            // A read that brings nothing drops the remaining ranges and ends the image.
            if (got.empty()) {
                break;
            }
            position_ += got.size();
            manager_.pub().next_input_byte = got.data();
            manager_.pub().bytes_in_buffer = got.size();
            return TRUE;
        }
        if (++range_ < ranges_.size()) {
            position_ = ranges_[range_].begin;
        }
    }
    // range_ stays at the end, so every later call also gives the end-of-image bytes; TRUE tells
    // libjpeg that data is there.
    range_ = ranges_.size();
    manager_.pub().next_input_byte = kJpegEndOfImage;
    manager_.pub().bytes_in_buffer = sizeof kJpegEndOfImage;
    return TRUE;
}

JpegReader positional_reader(std::FILE* file, ByteBlock& buffer) {
    return [file, &buffer](std::uint64_t offset, std::size_t most) -> ByteView {
        // Each read overwrites the one shared buffer of 64 KiB; an offset beyond the int64 range,
        // or a read that gets nothing, gives an empty view.
        buffer.resize(kReadBytes);
        const std::size_t wanted = std::min(most, buffer.size());
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return {};
        }
        const std::int64_t got =
            read_stream_at(file, buffer.data(), wanted, static_cast<std::int64_t>(offset));
        return got > 0 ? ByteView(buffer.data(), static_cast<std::size_t>(got)) : ByteView();
    };
}

JpegReader memory_reader(ByteView bytes) {
    return [bytes](std::uint64_t offset, std::size_t most) -> ByteView {
        if (offset >= bytes.size()) {
            return {};
        }
        const ByteView rest = bytes.subspan(static_cast<std::size_t>(offset));
        return rest.first(std::min(most, rest.size()));
    };
}

JpegChunks chunks_of(const JpegReader& reader) {
    // The reader is held by reference, so it must outlive the returned callback; the callback's
    // own running offset asks for each chunk where the last one ended.
    return [&reader, offset = std::uint64_t{0}]() mutable {
        const ByteView chunk = reader(offset, kReadBytes);
        offset += chunk.size();
        return chunk;
    };
}
