#include "pictures/heif/yuv_rows.h"

#include <algorithm>
#include <cmath>

namespace {

struct LumaWeights {
    double red;
    double blue;
};

// The red and blue weights of luma by the matrix's H.273 number; BT.601's for the unspecified
// one, as libheif takes it.
LumaWeights weights_of(int matrix) {
    switch (matrix) {
        case 1:
            return {0.2126, 0.0722};
        case 4:
            return {0.30, 0.11};
        case 7:
            return {0.212, 0.087};
        case 9:
            return {0.2627, 0.0593};
        default:
            return {0.299, 0.114};
    }
}

constexpr double kOne = 65536.0;

std::int32_t fixed(double value) {
    return static_cast<std::int32_t>(std::lround(value * kOne));
}

std::uint8_t clamped(std::int32_t value) {
    return static_cast<std::uint8_t>(std::clamp((value + (1 << 15)) >> 16, 0, 255));
}

}  // namespace

YuvToRgb::YuvToRgb(const HeifYuvCoding& coding) {
    const LumaWeights k = weights_of(coding.matrix_coefficients);
    const double green = 1.0 - k.red - k.blue;
    const double luma_scale = coding.full_range ? 1.0 : 255.0 / 219.0;
    const double chroma_scale = coding.full_range ? 1.0 : 255.0 / 224.0;
    const double luma_offset = coding.full_range ? 0.0 : 16.0;
    for (int sample = 0; sample < 256; ++sample) {
        const double chroma = (sample - 128) * chroma_scale;
        luma_[std::size_t(sample)] = fixed((sample - luma_offset) * luma_scale);
        red_cr_[std::size_t(sample)] = fixed(2.0 * (1.0 - k.red) * chroma);
        blue_cb_[std::size_t(sample)] = fixed(2.0 * (1.0 - k.blue) * chroma);
        green_cb_[std::size_t(sample)] = fixed(-2.0 * k.blue * (1.0 - k.blue) / green * chroma);
        green_cr_[std::size_t(sample)] = fixed(-2.0 * k.red * (1.0 - k.red) / green * chroma);
    }
}

void YuvToRgb::convert(const std::uint8_t* luma, const std::uint8_t* cb, const std::uint8_t* cr,
                       int first, int width, int chroma_shift, std::uint8_t* rgb) const {
    for (int x = first; x < first + width; ++x, rgb += 3) {
        const std::int32_t y = luma_[luma[x]];
        const std::uint8_t u = cb[x >> chroma_shift];
        const std::uint8_t v = cr[x >> chroma_shift];
        rgb[0] = clamped(y + red_cr_[v]);
        rgb[1] = clamped(y + green_cb_[u] + green_cr_[v]);
        rgb[2] = clamped(y + blue_cb_[u]);
    }
}
