#pragma once
// Built-in pictures already scaled to the boxes that show them, packed into one block at build
// time by the program's own decoder, so the window shows them at start without decoding. The
// block is looked up, never trusted: a frame is used only when it was made from exactly the
// picture bytes and for exactly the size asked for; anything else is decoded as usual.
//
// Layout, little-endian: "OVPS", a 32-bit count, then per frame the key, width, height, the
// source's length and a 64-bit hash of it, and the offset of its pixels from the start of the
// block; then the pixels, 32-bit 0xffRRGGBB, rows top to bottom, each frame 16-byte aligned.

#include <QImage>
#include <vector>

#include <cstdint>
#include "text/text.h"

// A frame is found by the key its maker gave it (the window uses its controls' numbers).
struct PrescaledPicture {
    std::uint32_t key;
    ByteView source;  // the picture's file bytes
    QImage frame;     // RGB32, the size it is shown at
};

// The block for `pictures`; frames that are not RGB32 are left out.
ByteBlock pack_prescaled_pictures(const std::vector<PrescaledPicture>& pictures);

// The frame packed under `key` from exactly `source`, `size` big, as an image that reads the
// block's own bytes (so the block must outlive it and its copies); a null image when there is
// none or the block is damaged. `block` must be 16-byte aligned, as embedded blocks are.
QImage find_prescaled_picture(ByteView block, std::uint32_t key, ByteView source, QSize size);
