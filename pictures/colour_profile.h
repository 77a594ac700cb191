#pragma once
// Colour management: the pixels of a box, already scaled, converted in place from the colour
// space their picture's embedded ICC profile describes to sRGB, which the screen and the saved
// frame assume. Converting after scaling touches only the box's pixels, never the whole picture.
// A picture without a profile is sRGB already and is left alone; so is one whose profile does
// not read or does not describe its pixels (a grey profile on a colour picture): it is shown
// unconverted, never refused. The perceptual intent is used: for the matrix profiles of phones
// and cameras it equals relative colorimetric, and the tables of print (CMYK) profiles carry
// their maker's gamut mapping only for it.

#include <QImage>
#include <array>

#include "pictures/lcms_handles.h"
#include "text/text.h"

// How a picture stored its colour before the decoder expanded it to the box's pixels.
enum class StoredColour {
    // Box pixels are Format_RGB32 or Format_ARGB32_Premultiplied.
    rgb,
    // The same formats with red = green = blue.
    grey,
    // Box pixels hold the area-averaged ink as 0xKKCCMMYY; `apply` turns them into Format_RGB32
    // pixels.
    cmyk,
    // The same, with every ink stored inverted (255 is no ink), as Adobe applications write it.
    inverted_cmyk,
};

class SrgbConversion {
  public:
    // The conversion from the profile in `icc` for pixels stored as `stored`; it converts
    // nothing when the profile is empty, does not read, is sRGB already or is for another colour
    // space.
    SrgbConversion(ByteView icc, StoredColour stored);

    bool converts() const { return transform_ != nullptr; }

    // Converts `box` in place, in the format `stored` names.
    void apply(QImage& box) const;

  private:
    void apply_to_rgb(QImage& box) const;
    // 32-bit pixels with straight (or no) alpha, in place.
    void transform_rows(QImage& box) const;
    void apply_to_grey(QImage& box) const;
    void apply_to_cmyk(QImage& box) const;

    StoredColour stored_;
    LcmsTransform transform_;
    // A grey picture has 256 levels: each is converted once, as an sRGB pixel.
    std::array<QRgb, 256> grey_levels_{};
};

// The plain form for a decoder that only has the pixels and the profile's bytes: `box`
// (Format_RGB32 or Format_ARGB32_Premultiplied, from an RGB picture) converted in place.
void convert_to_srgb(QImage& box, ByteView icc);
