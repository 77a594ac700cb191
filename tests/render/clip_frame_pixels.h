#pragma once
// A clip's frames in the tests: kept past the next frame the clip is asked for, and compared
// pixel for pixel, saying where they first differ.

#include <gtest/gtest.h>

#include <algorithm>
#include <ios>

#include "pictures/pixels.h"

// A copy of `frame` that outlives the clip's next frame.
inline Pixels kept(const PixelView& frame) {
    return Pixels::copy_of(frame).value();
}

inline ::testing::AssertionResult same_pixels(const PixelView& a, const PixelView& b) {
    if (a.width != b.width || a.height != b.height ||
        a.premultiplied_alpha != b.premultiplied_alpha) {
        return ::testing::AssertionFailure()
               << a.width << "x" << a.height << (a.premultiplied_alpha ? " premultiplied" : "")
               << " against " << b.width << "x" << b.height
               << (b.premultiplied_alpha ? " premultiplied" : "");
    }
    for (int y = 0; y < a.height; ++y) {
        const auto [in_a, in_b] = std::mismatch(a.row(y), a.row(y) + a.width, b.row(y));
        if (in_a != a.row(y) + a.width) {
            return ::testing::AssertionFailure()
                   << "pixel (" << in_a - a.row(y) << ", " << y << ") is " << std::hex << *in_a
                   << " against " << *in_b;
        }
    }
    return ::testing::AssertionSuccess();
}
