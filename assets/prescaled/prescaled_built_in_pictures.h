#pragma once
// The built-in pictures already scaled to the boxes that show them at start, made at build time
// by prescale_built_in_pictures (see platform/prescaled_pictures.h for the layout). Linked into
// the program only: tests make the window from the pictures themselves.

#include <cstdint>
#include <span>

namespace assets {

std::span<const std::uint8_t> prescaled_built_in_pictures();

}  // namespace assets
