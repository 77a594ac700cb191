#pragma once
// 8-bit YUV samples made RGB as libheif makes them, so that the tiled decoder and libheif's own
// decode agree: the matrix and range the picture's coded colour gives, chroma taken from the
// nearest sample (no interpolation), each channel rounded and clamped.

#include <array>
#include <cstdint>

#include "pictures/heif/hevc_grid.h"

class YuvToRgb {
  public:
    explicit YuvToRgb(const HeifYuvCoding& coding);

    // Writes `width` packed RGB pixels from luma samples and chroma samples `chroma_shift`
    // times coarser across (0 for 4:4:4, 1 for 4:2:0 and 4:2:2); the first pixel is at luma
    // sample `first`, which the chroma follow.
    void convert(const std::uint8_t* luma, const std::uint8_t* cb, const std::uint8_t* cr,
                 int first, int width, int chroma_shift, std::uint8_t* rgb) const;

  private:
    // 16.16 fixed point, indexed by the sample.
    std::array<std::int32_t, 256> luma_{};
    std::array<std::int32_t, 256> red_cr_{};
    std::array<std::int32_t, 256> green_cb_{};
    std::array<std::int32_t, 256> green_cr_{};
    std::array<std::int32_t, 256> blue_cb_{};
};
