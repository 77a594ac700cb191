#pragma once
// The blocks of bytes Windows programs exchange pictures and files in, through the clipboard and
// drags: device-independent bitmaps (CF_DIB) and file lists (CF_HDROP). What another program put
// there is read only within the block's own size, however much its header claims.

#include <optional>

#include "pictures/pixel_view.h"
#include "text/text.h"

// The opaque picture as a DIB: a BITMAPINFOHEADER, then 32-bit rows bottom first as blue,
// green, red and an opaque fourth byte (readers that take that byte for alpha see the picture,
// not nothing). Empty for a picture with transparency or without pixels.
ByteBlock dib_of_picture(const PixelView& picture);

// The DIB as a BMP file, which our decoders read: the file header put in front of it, once its
// header has been checked to describe a picture the block holds whole (the colour table, the
// masks, every row, or the coded size of a compressed one). Nothing for a DIB that does not.
std::optional<ByteBlock> bmp_file_of_dib(ByteView dib);

// The paths of a file list (a DROPFILES block: wide names or the system code page's, each ended
// by NUL, the list by an empty name); a name running past the block's end is not taken.
TextList files_of_drop_list(ByteView drop_files);

// The paths as a file list of wide names.
ByteBlock drop_list_of(const TextList& paths);
