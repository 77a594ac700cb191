#pragma once
// The JPEG decoder's choices and its single ways of reading a file, each reachable alone, for the
// tests, benchmarks and fuzzers that check them; the program itself decodes through
// pictures/jpeg/jpeg_box_decoder.h, which picks the way.

#include <optional>

#include "pictures/jpeg/jpeg_restart_split.h"
#include "pictures/jpeg/jpeg_scan_filter.h"
#include "pictures/pixels.h"
#include "text/text.h"

// The M of the scale M/8 (1 to 16) at which an image of the given size, decoded, is at least as
// big as the box on both sides; 16 when even that does not reach. Sizes are in the picture's
// stored orientation.
int choose_jpeg_scale(PictureSize image, PictureSize box);

// How a decode for `box` reads the file: whether it leaves scans out (a progressive file decoded
// at 1/8, where most blocks need only their DC coefficient), and what it leaves out.
ScanFilter jpeg_scan_filter_for_box(ByteView bytes, PictureSize box);

// decode_jpeg_pixels from the kept scans alone: nothing when the filter does not say "exact" or
// libjpeg fails on them (where decode_jpeg_pixels reads the whole file instead).
std::optional<Pixels> decode_jpeg_kept_scans_pixels(ByteView bytes, PictureSize box);

// Whether a decode for `box` may cut a baseline file in two at a restart marker, decoding the
// halves on two cores, and where; whatever the picture's size (a small one is decoded on one
// core all the same).
RestartSplit jpeg_restart_split_for_box(ByteView bytes, PictureSize box);

// decode_jpeg_pixels from the two halves of the file cut at a restart marker, whatever the
// picture's size: nothing when the split does not say "split" or libjpeg fails on a half.
std::optional<Pixels> decode_jpeg_halves_pixels(ByteView bytes, PictureSize box);
