#pragma once
// The control table's plain values as Qt's.

#include <QColor>
#include <QRect>

#include "frame/control_table.h"

QColor qcolor(const Rgb& rgb);
QRect qrect(const Geometry& g);
