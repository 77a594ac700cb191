#pragma once
// libjpeg's skip_input_data for our own source managers, whose fill_input_buffer always brings
// bytes: the data asked for, or at the end the two bytes of an EOI marker.

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

// Skips `count` bytes, filling through the source's own fill_input_buffer as often as needed.
// Each fill brings at least two bytes, so this ends.
inline void skip_by_filling(j_decompress_ptr info, long count) {
    if (count <= 0) {
        return;
    }
    jpeg_source_mgr& source = *info->src;
    auto left = static_cast<std::size_t>(count);
    while (left > source.bytes_in_buffer) {
        left -= source.bytes_in_buffer;
        source.bytes_in_buffer = 0;
        (void)source.fill_input_buffer(info);
    }
    source.next_input_byte += left;
    source.bytes_in_buffer -= left;
}
