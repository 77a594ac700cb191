#include "pictures/colour/qt_colour_profile.h"

#include "pictures/qt_pixels.h"

void apply_srgb_conversion(const SrgbConversion& conversion, QImage& box) {
    if (!conversion.converts() || box.isNull()) {
        return;
    }
    conversion.apply(pixel_rows_of(box), box.format() == QImage::Format_ARGB32_Premultiplied
                                             ? PixelAlpha::premultiplied
                                             : PixelAlpha::opaque);
}
