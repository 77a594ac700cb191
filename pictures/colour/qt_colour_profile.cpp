#include "pictures/colour/qt_colour_profile.h"

#include "pictures/qt_pixels.h"

void apply_srgb_conversion(const SrgbConversion& conversion, QImage& box) {
    if (!conversion.converts() || box.isNull()) {
        return;
    }
    // A grey box's levels are unpremultiplied one by one as they are looked up.
    if (box.format() != QImage::Format_ARGB32_Premultiplied ||
        conversion.stored() != StoredColour::rgb) {
        conversion.apply(pixel_rows_of(box));
        return;
    }
    // Colour is converted unpremultiplied: Little CMS 2.14's premultiplied 8-bit formats lose
    // the colour of translucent pixels.
    QImage straight = box.convertToFormat(QImage::Format_ARGB32);
    if (straight.isNull()) {
        return;
    }
    conversion.apply(pixel_rows_of(straight));
    box = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void convert_to_srgb(QImage& box, ByteView icc) {
    if (box.format() != QImage::Format_ARGB32_Premultiplied &&
        box.format() != QImage::Format_RGB32) {
        return;
    }
    apply_srgb_conversion(SrgbConversion(icc, StoredColour::rgb), box);
}
