#pragma once
// Where a baseline JPEG can be cut in two so that each half decodes on its own core. A restart
// marker resets everything the entropy decoder carries from one MCU to the next, so the data
// after one is a stream of its own: given the headers with the frame's height set to the rows
// that are left, libjpeg decodes it exactly as it decodes those rows of the whole file. The cut
// is taken at a marker that starts a row of MCUs and is followed by RST0, so neither half needs
// a byte of its data changed; the rows of each half are then what the whole file gives wherever
// no output row is made from both halves (no vertical upsampling at the decode's scale).

#include <cstdint>

#include "pictures/jpeg/jpeg_scan_filter.h"

enum class RestartSplitVerdict {
    split,                 // the halves decode to the whole file's rows
    not_baseline,          // progressive, arithmetic-coded, lossless or hierarchical
    several_scans,         // the components are not in one interleaved scan
    no_restart_interval,   // no DRI, or a DRI of 0
    rows_shared_at_seam,   // upsampling at this scale mixes rows on both sides of a cut
    no_cut_near_middle,    // no restart marker opens a row of MCUs in the middle half
    markers_out_of_order,  // a marker other than the next restart marker inside the data
    cut,                   // the file ends before its EOI
    malformed,             // a segment the split does not understand
};

// What the split needs of the frame, as the headers give it.
struct RestartGeometry {
    int width = 0;
    int height = 0;
    int mcu_width = 8;  // in pixels: 8 for one component, 8 × largest sampling factor otherwise
    int mcu_height = 8;
    int restart_interval = 0;  // in MCUs
};

// The cut the geometry allows: the restart interval the lower half begins with and the pixel
// rows above it. The interval is a multiple of eight (its marker is RST7, so the lower half's
// markers run from RST0 as a stream of its own expects) and begins a row of MCUs; of those, the
// one nearest to the middle of the intervals, and only in the middle half of the rows, where two
// cores share the work about evenly.
struct RestartCut {
    RestartSplitVerdict verdict = RestartSplitVerdict::no_cut_near_middle;
    std::uint64_t interval = 0;   // the first interval of the lower half
    std::uint64_t intervals = 0;  // in the whole file
    int top_height = 0;
};

RestartCut plan_restart_cut(const RestartGeometry& geometry);

struct RestartSplit {
    RestartSplitVerdict verdict = RestartSplitVerdict::malformed;
    int top_height = 0;            // pixel rows of the upper half
    std::uint64_t height_at = 0;   // where the frame header keeps the picture's height
    std::uint64_t data_begin = 0;  // the scan's entropy-coded data, after its header
    std::uint64_t seam_begin = 0;  // the restart marker between the halves
    std::uint64_t seam_end = 0;    // the lower half's first byte of data
    std::uint64_t data_end = 0;    // the EOI after the scan's data
};

// Walks the file's headers and the scan's data to the cut `geometry` allows: the frame header
// must agree with `geometry`, and the data must hold exactly the restart markers the intervals
// ask for, in order, then the EOI. Reading stops at the first thing that does not fit.
RestartSplit find_restart_split(const JpegChunks& chunks, const RestartGeometry& geometry);
