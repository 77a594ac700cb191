#pragma once
// The scans of a progressive JPEG that a small decode does not use, found without decoding them.
// At 1/8 scale libjpeg computes a block from its DC coefficient alone wherever a component's
// inverse DCT is 1 x 1, so the AC scans of such a component (most of a photo's bytes) can be
// left out of the stream it reads. The entropy-coded data of a scan ends at the next marker, so
// a scan is skipped by looking for markers, not by decoding it. The filter only says "exact"
// when the bytes it keeps give the same picture as the whole file.

#include <array>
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

struct JpegComponent {
    int id = 0;
    int h = 1;  // sampling factors
    int v = 1;
    int quant_table = 0;
};

struct JpegFrame {
    int width = 0;
    int height = 0;
    int count = 0;
    std::array<JpegComponent, 4> components{};

    // The component's index in frame order, or -1.
    int index_of(int id) const;
};

// A Huffman table as a DHT segment defines it.
struct HuffmanDefinition {
    bool defined = false;
    std::array<std::uint8_t, 16> counts{};  // codes of each length from 1 to 16
    std::array<std::uint8_t, 256> symbols{};
};

struct HuffmanSlots {
    std::array<HuffmanDefinition, 4> dc;
    std::array<HuffmanDefinition, 4> ac;
};

struct JpegScan {
    int count = 0;
    std::array<int, 4> components{};  // frame indexes, in the scan's order
    std::array<int, 4> dc_table{};
    std::array<int, 4> ac_table{};
    int ss = 0, se = 0, ah = 0, al = 0;
    int restart_interval = 0;  // in MCUs, 0 for none
    JpegByteRange data;        // the entropy-coded data, up to the marker after it
    HuffmanSlots tables;       // as defined when the scan starts
};

struct ScanFilter {
    ScanFilterVerdict verdict = ScanFilterVerdict::malformed;
    // In file order, from the start of the file to its EOI (or its end when it is cut).
    std::vector<JpegByteRange> kept;
    std::uint64_t file_bytes = 0;     // read up to the EOI, or the end of a cut file
    std::uint64_t skipped_bytes = 0;  // headers and data of the scans left out
    int skipped_scans = 0;
    // What rewriting the kept scans as one sequential scan needs: the frame, the kept scans and
    // the segments before the first scan that describe the picture (not its frame, Huffman
    // tables or restart interval, which the rewrite has its own of).
    JpegFrame frame;
    std::uint32_t components_needing_ac = 0;
    std::vector<JpegScan> scans;
    std::vector<JpegByteRange> header_segments;
    // Quantisation tables fixed before the first scan (libjpeg latches them there) and an MCU of
    // at most ten blocks, as a sequential scan of every component needs.
    bool rewritable = false;
};

// Reads the file's segment structure. Bit i of `components_needing_ac` says the frame's i-th
// component (in frame order) uses AC coefficients at the decode's scale; the AC scans of every
// other component are skipped.
ScanFilter filter_jpeg_scans(const JpegChunks& chunks, std::uint32_t components_needing_ac);
