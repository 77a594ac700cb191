#pragma once
// A picture stood upright as its file says it was taken: turned and mirrored by an Exif
// orientation, on the pixels already scaled to their box, where it costs least.

#include <optional>

#include "pictures/pixels.h"

// `stored` turned and mirrored as Exif orientation `orientation` (1 to 8) says it is to be
// shown; the same pixels for 1. Nothing when the memory cannot be had.
std::optional<Pixels> stand_upright(Pixels stored, int orientation);
