#pragma once
// A picture that describes its colour by a transfer curve and perhaps its primaries and white
// point, not by an ICC profile (PNG's gAMA and cHRM chunks, the coded colour of HEIF and AVIF),
// gets a profile made to that description, so that it is converted to sRGB like any other.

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

// The profile of pixels described as HEIF and AVIF code them (ITU-T H.273): `primaries` and the
// transfer characteristics by their number. The sRGB curve stands for sRGB's own (13) and for
// the BT.709 family (1, 6, 14, 15), as browsers and viewers show such stills; plain gammas (4, 5)
// and linear light (8) are made as they are. Empty for the high dynamic range curves (PQ, HLG),
// which would need tone mapping, for numbers it does not know, and for unusable primaries.
ByteBlock coded_colour_profile(const Chromaticities& primaries, int transfer_characteristics);
