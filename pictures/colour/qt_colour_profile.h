#pragma once
// The sRGB conversion applied to Qt's images: a premultiplied one is converted with straight
// alpha, as Little CMS needs it.

#include <QImage>

#include "pictures/colour/colour_profile.h"

// Converts `box` (Format_RGB32, Format_ARGB32 or Format_ARGB32_Premultiplied) in place.
void apply_srgb_conversion(const SrgbConversion& conversion, QImage& box);
