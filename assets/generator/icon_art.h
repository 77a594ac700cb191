#pragma once
// The window icon's artwork: a rounded wooden tile with a dark stylised lower-case "t".

#include <QImage>
#include <vector>

namespace generator {

// One image per icon size, largest first: 128, 64 and 48 pixels square, with alpha.
std::vector<QImage> make_window_icon_images();

}  // namespace generator
