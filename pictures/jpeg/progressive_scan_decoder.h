#pragma once
// The scans of a progressive JPEG decoded side by side, one row of MCUs at a time, into the
// coefficients of that row only: every scan covers the whole picture, so each keeps its own
// place in the file and its own entropy state, and a row is complete once every scan has passed
// it. The picture's coefficients never exist whole, which is what libjpeg's own progressive
// decoder keeps until its last scan.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pictures/jpeg/jpeg_range_source.h"
#include "pictures/jpeg/jpeg_scan_filter.h"

// Where the blocks of each component lie in a row of MCUs.
struct McuGeometry {
    explicit McuGeometry(const JpegFrame& frame);

    int mcus_wide = 0;
    int mcu_rows = 0;
    // A frame of one component is coded block by block: its "MCU" is one block.
    std::array<int, 4> h{};
    std::array<int, 4> v{};
    std::array<int, 4> width_in_blocks{};
    std::array<int, 4> height_in_blocks{};
};

// The coefficients of one row of MCUs, in zigzag order: all 64 of a block for the components
// whose AC coefficients count, the DC alone for the others.
class CoefficientRow {
  public:
    CoefficientRow(const McuGeometry& geometry, int components, std::uint32_t with_ac);

    void clear();
    // Block (x, y) of component `c`, y counted from the row's top.
    std::int16_t* block(int c, int x, int y) {
        const auto i = static_cast<std::size_t>(c);
        const auto wide = static_cast<std::size_t>(wide_[i]);
        return blocks_[i].data() +
               (static_cast<std::size_t>(y) * wide + static_cast<std::size_t>(x)) *
                   static_cast<std::size_t>(stride_[i]);
    }
    int stride(int c) const { return stride_[static_cast<std::size_t>(c)]; }

  private:
    std::array<std::vector<std::int16_t>, 4> blocks_;
    std::array<int, 4> stride_{};
    std::array<int, 4> wide_{};
};

class ScanDecoder;

class ProgressiveRows {
  public:
    // `scans` are the ones to decode, in file order, each complete in the file.
    ProgressiveRows(const JpegReader& reader, const JpegFrame& frame,
                    const std::vector<JpegScan>& scans, std::uint32_t with_ac);
    ~ProgressiveRows();
    ProgressiveRows(const ProgressiveRows&) = delete;
    ProgressiveRows& operator=(const ProgressiveRows&) = delete;

    const McuGeometry& geometry() const { return geometry_; }

    // Decodes MCU row `row` (rows in order from 0) from every scan; false when the data is
    // damaged (a code no table has, a band running past its end, a restart marker out of turn,
    // data that ends early), where libjpeg would guess and go on.
    bool decode_row(int row);
    CoefficientRow& coefficients() { return row_; }

  private:
    McuGeometry geometry_;
    CoefficientRow row_;
    std::vector<std::unique_ptr<ScanDecoder>> decoders_;
};
