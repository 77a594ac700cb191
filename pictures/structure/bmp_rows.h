#pragma once
// The rows of an uncompressed BMP file, checked before Qt's reader decodes it. The reader sets
// aside the whole picture its header declares and, for a picture stored top row first, goes on
// reading row after row past the end of the data: a file of a hundred bytes that declares thirty
// million rows took a second and 130 MB. A picture whose rows are not in its file is a damaged
// one and is refused like any picture that does not decode, so the work stays bounded by the
// file's own size.

#include "pictures/pixels.h"
#include "text/text.h"

// Whether the BMP in `bytes` holds every row of pixels its header declares (the last one may
// lack its padding, which some writers leave out). Run-length coded pictures, whose rows have no
// fixed size, and headers that do not read are left to the reader.
bool bmp_rows_fit(ByteView bytes);

// The size the BMP in `bytes` declares, whichever way up its rows are stored (a picture stored top
// row first declares a negative height, which Qt's reader hands on as an invalid size); empty
// when the header does not read or a side is not a positive int.
PictureSize bmp_picture_size(ByteView bytes);
