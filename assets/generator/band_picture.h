#pragma once
// The canvas picture: the studio above and the caption band below, whose areas the program's
// captions are placed on.

#include <QImage>

namespace generator {

// Rows and columns of the caption band, in picture coordinates (600 × 434).
namespace band {
constexpr int kWidth = 600;
constexpr int kHeight = 434;
constexpr int kStudioBottom = 356;  // last studio row
constexpr int kDividerRow = 357;
constexpr int kHeadlineTop = 358;
constexpr int kHeadlineBottom = 402;
constexpr int kTransitionTop = 403;
constexpr int kTransitionBottom = 404;
constexpr int kStripTop = 405;
constexpr int kDateBoxRight = 117;    // saturated blue box, x 0..117
constexpr int kSeparatorRight = 120;  // light separator, x 118..120
constexpr int kTagRight = 119;        // red tag, x 0..119
}  // namespace band

QImage make_band_picture();

}  // namespace generator
