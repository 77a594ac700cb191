#pragma once
// The control table's plain values as Qt's.

#include <QColor>
#include <QRect>

#include "frame/control_table.h"

QColor qcolor(const Rgb& rgb);
// The colour without its alpha: every colour the frame is given is opaque.
Rgb rgb_of(const QColor& colour);
QRect qrect(const Geometry& g);
