#pragma once
// A libjpeg data source that reads chosen byte ranges of a file as one stream, so libjpeg never
// sees the scans the scan filter leaves out.

#include <array>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE declared before it
#include <functional>
#include <optional>
#include <vector>

#include <jpeglib.h>

#include "pictures/jpeg/jpeg_scan_filter.h"
#include "pictures/jpeg/jpeg_source_manager.h"
#include "text/text.h"

// Up to `most` bytes of the file from `offset` on, valid until the next call; empty at its end or
// when the file does not read.
using JpegReader = std::function<ByteView(std::uint64_t offset, std::size_t most)>;

// Bytes the stream carries instead of the file's at `at`, inside one of the ranges read: a frame
// header's height for a part of the picture.
struct JpegPatch {
    std::uint64_t at = 0;
    std::array<std::uint8_t, 2> bytes{};
};

class JpegRangeSource {
  public:
    JpegRangeSource(const JpegReader& reader, std::vector<JpegByteRange> ranges,
                    std::optional<JpegPatch> patch = std::nullopt);
    JpegRangeSource(const JpegRangeSource&) = delete;
    JpegRangeSource& operator=(const JpegRangeSource&) = delete;

    // Makes this the source of `info`, which must not outlive it.
    void attach(jpeg_decompress_struct& info) { manager_.attach(info); }

  private:
    friend class OwnedSourceManager<JpegRangeSource>;
    boolean fill_buffer(j_decompress_ptr info);

    OwnedSourceManager<JpegRangeSource> manager_{*this};
    const JpegReader& reader_;
    std::vector<JpegByteRange> ranges_;
    std::optional<JpegPatch> patch_;
    std::size_t range_ = 0;
    std::uint64_t position_ = 0;
};

// Reads an open C stream by position (read_stream_at), leaving the stream's own position and buffer
// alone; `buffer` holds what a call returns.
JpegReader positional_reader(std::FILE* file, ByteBlock& buffer);

// Reads bytes held in memory.
JpegReader memory_reader(ByteView bytes);

// The file from its start, a piece at a time, for the scan filter.
JpegChunks chunks_of(const JpegReader& reader);
