#pragma once
// A picture that describes its colour by a gamma and perhaps its primaries and white point, not
// by an ICC profile (PNG's gAMA and cHRM chunks), gets a profile made to that description, so
// that it is converted to sRGB like any other.

#include <optional>

#include "text/text.h"

// CIE xy chromaticities of the white point and the three primaries.
struct Chromaticities {
    double white_x, white_y;
    double red_x, red_y;
    double green_x, green_y;
    double blue_x, blue_y;
};

// The profile of pixels encoded with `file_gamma` (0.45455 for the usual 1/2.2), an RGB one with
// `primaries` (sRGB's when absent) or a grey one with its white point; empty when the
// description is unusable (a gamma of zero, primaries that do not make a colour space).
ByteBlock gamma_profile(double file_gamma, const std::optional<Chromaticities>& primaries,
                        bool grey);
