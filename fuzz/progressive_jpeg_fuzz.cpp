// The fast path for progressive JPEGs on its own: the scan filter and the rewrite of the kept
// scans, which parse entropy-coded data of our own.

#include "fuzz/fuzz_target.h"
#include "pictures/jpeg/jpeg_box_decoder_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView bytes(data, size);
    (void)jpeg_scan_filter_for_box(bytes, PictureSize{60, 36});
    (void)decode_jpeg_kept_scans_pixels(bytes, PictureSize{60, 36});
    return 0;
}
