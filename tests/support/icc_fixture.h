#pragma once
// ICC profiles the tests embed in their pictures, written by Little CMS at test time: the wide
// gamuts of phones and graphics programs, sRGB itself, a grey one, and a CMYK one with a simple
// ink model.

#include "text/text.h"

enum class TestProfile { display_p3, adobe_rgb, srgb, grey, cmyk };

ByteBlock icc_profile(TestProfile profile);
