#pragma once
// The scans of a progressive JPEG that a small decode does not use, found without decoding them.
// At 1/8 scale libjpeg computes a block from its DC coefficient alone wherever a component's
// inverse DCT is 1 x 1, so the AC scans of such a component (most of a photo's bytes) can be
// left out of the stream it reads. The entropy-coded data of a scan ends at the next marker, so
// a scan is skipped by looking for markers, not by decoding it. The filter only says "exact"
// when the bytes it keeps give the same picture as the whole file.

#include <cstdint>
#include <functional>
#include <vector>

#include "text/text.h"

// The next piece of the file, in order; empty at its end.
using JpegChunks = std::function<ByteView()>;

struct JpegByteRange {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

enum class ScanFilterVerdict {
    exact,                // the kept bytes decode to the whole file's picture at this scale
    not_progressive,      // baseline, sequential, arithmetic-coded or lossless frame
    scale_above_eighth,   // decoded at more than 1/8, where every block uses its AC coefficients
    malformed,            // a segment or a scan the filter does not understand
    needed_data_missing,  // a coefficient the output uses is not fully refined by the file
    dc_estimated,         // a component without AC scans, whose DC libjpeg smooths instead
    nothing_to_skip,      // every scan is needed
};

struct ScanFilter {
    ScanFilterVerdict verdict = ScanFilterVerdict::malformed;
    // In file order, from the start of the file to its EOI (or its end when it is cut).
    std::vector<JpegByteRange> kept;
    std::uint64_t file_bytes = 0;     // read up to the EOI, or the end of a cut file
    std::uint64_t skipped_bytes = 0;  // headers and data of the scans left out
    int skipped_scans = 0;
};

// Reads the file's segment structure. Bit i of `components_needing_ac` says the frame's i-th
// component (in frame order) uses AC coefficients at the decode's scale; the AC scans of every
// other component are skipped.
ScanFilter filter_jpeg_scans(const JpegChunks& chunks, std::uint32_t components_needing_ac);
