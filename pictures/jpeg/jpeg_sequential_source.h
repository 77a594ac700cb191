#pragma once
// A libjpeg data source that rewrites the scans a 1/8 decode uses as one sequential scan, a row
// of MCUs at a time: libjpeg then decodes it in a single pass, a few blocks at a time, instead of
// keeping every coefficient of the picture as it must for a progressive file. The rewrite
// carries the same coefficients (the components read as DC only carry no AC), so libjpeg's
// inverse DCT, upsampling and colour conversion give the pixels they give for the whole file.

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE declared before it
#include <vector>

#include <jpeglib.h>

#include "pictures/jpeg/jpeg_range_source.h"
#include "pictures/jpeg/jpeg_scan_filter.h"
#include "pictures/jpeg/jpeg_source_manager.h"
#include "pictures/jpeg/progressive_scan_decoder.h"

class JpegSequentialSource {
  public:
    // `filter` says "exact" and "rewritable".
    JpegSequentialSource(const JpegReader& reader, const ScanFilter& filter);
    JpegSequentialSource(const JpegSequentialSource&) = delete;
    JpegSequentialSource& operator=(const JpegSequentialSource&) = delete;

    // Makes this the source of `info`, which must not outlive it.
    void attach(jpeg_decompress_struct& info) { manager_.attach(info); }

  private:
    friend class OwnedSourceManager<JpegSequentialSource>;
    boolean fill_buffer(j_decompress_ptr info);

    // The next piece of the stream into `out_`: the headers, a row of MCUs, or the end. False
    // when the file's data is damaged.
    bool produce();
    bool write_headers();
    bool write_row(int row);
    bool write_block(int component, const std::int16_t* block, int stride);
    void put_bits(std::uint32_t bits, int count);
    void put_whole_bytes();
    bool put_value(int value, int max_size, const std::uint8_t* codes, const std::uint8_t* sizes,
                   int run);
    void finish_bits();

    OwnedSourceManager<JpegSequentialSource> manager_{*this};
    const JpegReader& reader_;
    const ScanFilter& filter_;
    ProgressiveRows rows_;
    std::vector<std::uint8_t> out_;
    int next_row_ = -1;  // -1 before the headers
    bool ended_ = false;
    std::array<int, 4> last_dc_{};
    std::uint64_t bit_buffer_ = 0;
    int bit_count_ = 0;
};
