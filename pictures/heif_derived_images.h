#pragma once
// A grid or overlay image in a HEIF file is put together on a canvas whose size the item's own
// bytes declare, and libheif allocates that canvas before it compares it with anything (it only
// bounds each side). The picture's size is judged by the item's image-size property, so a file
// whose derived image declares a bigger canvas makes a 16 × 12 picture take gigabytes. libheif
// 1.15 also reads those bytes up to eight bytes past the end of the idat box that holds them,
// which is how a fuzzer found it. The derived images are read here as the format defines them,
// before libheif is given the file.

#include "text/text.h"

// False when a grid or overlay image of the HEIF file `bytes` declares a canvas other than its
// own image-size property, has no such property, or has bytes that do not lie within the file
// or idat box they are placed in; false too when the boxes that tell this do not read. True for
// a file without derived images, and for bytes without a meta box (libheif refuses those).
bool heif_derived_canvases_agree(ByteView bytes);
