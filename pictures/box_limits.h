#pragma once
// The boxes a decoder scales into: every picture is decoded straight to its box, so the box's
// own pixels are the one buffer that grows with the request, and an absurd box is refused before
// any decoding starts.

#include <cstdint>

#include "pictures/pixels.h"

inline constexpr int kMaxBoxSide = 16384;
inline constexpr std::uint64_t kMaxBoxPixels = std::uint64_t{1} << 26;

inline bool decodable_box(PictureSize box) {
    return !box.empty() && box.width <= kMaxBoxSide && box.height <= kMaxBoxSide &&
           std::uint64_t(box.width) * std::uint64_t(box.height) <= kMaxBoxPixels;
}
