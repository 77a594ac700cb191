#pragma once
// The window icon's artwork: a rounded wooden tile with a dark stylised lower-case "t".

#include <QImage>
#include <vector>

namespace generator {

// The artwork `size` pixels square, with alpha: drawn four times larger and reduced.
QImage icon_image(int size);

// One image per icon size, largest first: 128, 64 and 48 pixels square, with alpha.
std::vector<QImage> make_window_icon_images();

}  // namespace generator
