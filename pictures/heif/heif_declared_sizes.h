#pragma once
// The sizes a HEIF file declares where its decoders allocate, checked against the image sizes
// the picture is judged by (each item's image-size property) before libheif is given the file.
// A grid or overlay is put together on a canvas its own bytes declare, and libheif allocates it
// before comparing it with anything (it only bounds each side); libheif 1.15 also reads those
// bytes up to eight bytes past the end of the idat box that holds them, which is how a fuzzer
// found it. An HEVC-coded image is decoded at the picture size its sequence parameter set
// declares, an AV1-coded one at the frame size of its sequence header, each found in the decoder
// configuration or in the image's data, and the decoder allocates that. Any of them made a
// picture of a few hundred bytes, 16 × 12 by its properties, take gigabytes.

#include "text/text.h"

// False when a grid or overlay image of the HEIF file `bytes` declares a canvas other than its
// own image-size property, or an HEVC- or AV1-coded image a picture more than a coding block
// larger; when
// such an image has no image-size property, or a derived image's bytes do not lie within the file
// or idat box they are placed in; and when the boxes that tell this do not read. True for a file
// without such images, and for bytes without a meta box (libheif refuses those).
bool heif_declared_sizes_agree(ByteView bytes);
