#pragma once
// Pictures encoded by Qt's own writers (PNG, BMP, ...), for tests that need a real file of a
// format the program reads from other programs.

#include <QColor>

#include "text/text.h"

// A `width` × `height` picture in one colour, encoded as `format` ("PNG", "BMP"); empty when Qt
// has no writer for it.
ByteBlock encoded_with_qt(const char* format, QColor colour, int width = 64, int height = 48);
