#pragma once
// The inset's street photo: a crowd of young men on one small scooter, a van behind them.

#include <QImage>

namespace generator {

QImage make_inset_picture();

}  // namespace generator
