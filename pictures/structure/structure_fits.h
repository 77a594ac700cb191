#pragma once
// Whether a picture's header keeps its promises to the file, checked before a system decoder
// (Qt's readers, Windows' imaging component) walks an icon directory or reads a BMP's rows.

#include "pictures/picture_format.h"
#include "text/text.h"

// False for an icon or cursor whose directory does not fit (icon_directory.h) and a BMP whose
// rows are not all in the file (bmp_rows.h); formats without such a check always pass.
bool structure_fits(ByteView bytes, PictureFormat format);
