#pragma once
// The bounds every decoder holds to, in one place so they cannot drift apart.

#include <cstdint>

#include "pictures/pixels.h"

// A picture that declares more pixels than this is refused from its header, before any pixel is
// decoded: its size is the decode's time (a JPEG's entropy decode even at 1/8, every PNG pixel
// through inflate and the averager) and, for formats decoded whole (HEIF, lossless WebP), its
// memory. A 256-megapixel picture is well beyond any camera's.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 28;

// Legitimate progressive JPEGs have about ten scans; thousands of tiny ones only burn time. The
// decoder and the scan filter both stop at this one number.
inline constexpr int kMaxJpegScans = 500;

// An animation keeps two whole canvases of four bytes a pixel, plus the frame being decoded.
inline constexpr std::uint64_t kMaxAnimationCanvasPixels = std::uint64_t{1} << 23;

// The boxes a decoder scales into: every picture is decoded straight to its box, so the box's
// own pixels are the one buffer that grows with the request, and an absurd box is refused before
// any decoding starts.
inline constexpr int kMaxBoxSide = 16384;
inline constexpr std::uint64_t kMaxBoxPixels = std::uint64_t{1} << 26;

inline bool decodable_box(PictureSize box) {
    return !box.empty() && box.width <= kMaxBoxSide && box.height <= kMaxBoxSide &&
           std::uint64_t(box.width) * std::uint64_t(box.height) <= kMaxBoxPixels;
}
