#pragma once
// PNG pictures decoded straight to the size of the box that shows them. libpng hands over one
// row at a time and each goes into an area averager, so a big screenshot never exists at full
// size in memory (interlaced files are the exception: they keep half the picture, bounded).

#include <QImage>
#include <QSize>

#include "platform/files.h"
#include "text/text.h"

// The picture's size from its header alone; an invalid size when the header does not read or
// the picture would be refused.
QSize png_picture_size(ByteView bytes);

// The picture in `bytes` stretched to exactly `box` (aspect ratio not kept): Format_RGB32 for an
// opaque picture, Format_ARGB32_Premultiplied for one with an alpha channel or a transparent
// colour. A null image when the bytes do not decode to their end (a truncated file shows
// nothing), the box is empty or absurdly large, or the picture would need unreasonable memory.
QImage decode_png_for_box(ByteView bytes, QSize box);

// The same, read from the file as it decodes, so a big picture is never held in memory whole.
QImage decode_png_file_for_box(const ReadableFile& file, QSize box);
