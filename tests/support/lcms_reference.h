#pragma once
// Colour references made by the Little CMS tools (liblcms2-utils), which apply a profile to a
// whole picture at full size: the decoders' conversion of the scaled box is measured against
// them.

#include <QImage>

#include "text/text.h"

// The JPEG converted from its embedded profile to sRGB by jpgicc, written at quality 100 and
// read back at full size.
QImage jpgicc_reference(ByteView jpeg);

// `picture` (opaque) taken as pixels in the colour space of `icc` and converted to sRGB by
// tificc, at full size.
QImage tificc_reference(const QImage& picture, ByteView icc);
