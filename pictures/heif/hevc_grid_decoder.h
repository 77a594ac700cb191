#pragma once
// A grid of HEVC tiles decoded by FFmpeg's HEVC decoder one row of tiles at a time, on every
// core, each row straight into its band of the area scaler. Time and memory follow the tiles in
// flight and the box, never the whole picture: a worker holds one row of decoded tiles (in their
// YUV planes) and one RGB row.

#include "pictures/heif/hevc_grid.h"
#include "pictures/pixels.h"
#include "platform/result.h"

// The grid's cropped picture stretched to exactly `box` (aspect ratio not kept) after its turn
// and mirroring, opaque, still in the file's colour. A failure of kind `library_missing` when
// FFmpeg or its HEVC decoder is not there; otherwise the detail says which tile did not decode.
Result<Pixels> decode_hevc_grid(const HevcGrid& grid, PictureSize box);
