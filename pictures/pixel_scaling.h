#pragma once
// Pixels already decoded, stretched to another size by the area averager every decoder scales
// with, for pictures that come whole (an animation's frames).

#include <optional>

#include "pictures/pixels.h"

// `pixels` stretched to exactly `box` (aspect ratio not kept), opaque or premultiplied as they
// are; the same pixels again when the size is the box's. Nothing for an empty or absurd box or
// when the memory cannot be had.
std::optional<Pixels> scaled_to_box(const Pixels& pixels, PictureSize box);
