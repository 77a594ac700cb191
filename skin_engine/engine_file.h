#pragma once
// The complete skin engine library file as the program carries it.

#include <cstdint>
#include <span>

namespace skin_engine {
std::span<const std::uint8_t> library_file();
}
