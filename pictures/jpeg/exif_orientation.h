#pragma once
// The orientation a camera recorded in a JPEG's Exif block (APP1), so that a phone picture can
// be stood upright. Values follow the Exif tag 0x0112: 1 upright, 2 mirrored, 3 turned 180°,
// 4 flipped, 5 transposed, 6 to be turned 90° clockwise, 7 transversed, 8 to be turned 90°
// counter-clockwise.

#include "text/text.h"

// `app1` is the payload of one APP1 segment (after its length field). Anything that is not a
// well-formed Exif block with an orientation of 1 to 8 in its first directory gives 1.
int exif_orientation(ByteView app1);

// True for the orientations that turn the picture by a quarter, swapping width and height.
inline bool orientation_swaps_sides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}
