#pragma once
// The directory at the start of an icon or cursor file, checked before Qt's reader walks it. The
// reader visits every entry the header declares, up to 65535 of them, and warns for each that
// points outside the file: one hostile file of a few bytes would take a quarter of a second and
// print a hundred thousand lines.

#include "text/text.h"

// The most images a file may hold. Icons made for any desktop hold a few sizes in a few depths,
// a few dozen at the very most.
inline constexpr int kMostIconImages = 256;

// Whether the directory declares between 1 and kMostIconImages images, fits in `bytes`, and
// places every image's data inside them.
bool icon_directory_fits(ByteView bytes);
