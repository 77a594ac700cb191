#pragma once
// A small display profile built from first principles: the sRGB primaries adapted to the D50
// connection space, a D50 white point and the sRGB tone curve sampled as a table. Version 2, so
// that every reader of the frame picture understands it.

#include <cstdint>
#include <vector>

namespace generator {

std::vector<std::uint8_t> make_srgb_like_profile();

}  // namespace generator
