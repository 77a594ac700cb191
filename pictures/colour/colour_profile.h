#pragma once
// Colour management: the pixels of a box, already scaled, converted in place from the colour
// space their picture's embedded ICC profile describes to sRGB, which the screen and the saved
// frame assume. Converting after scaling touches only the box's pixels, never the whole picture.
// A picture without a profile is sRGB already and is left alone; so is one whose profile does
// not read or does not describe its pixels (a grey profile on a colour picture): it is shown
// unconverted, never refused. The perceptual intent is used: for the matrix profiles of phones
// and cameras it equals relative colorimetric, and the tables of print (CMYK) profiles carry
// their maker's gamut mapping only for it.

#include <array>
#include <cstdint>

#include "pictures/colour/lcms_handles.h"
#include "pictures/pixels.h"
#include "text/text.h"

// How a picture stored its colour before the decoder expanded it to the box's pixels.
enum class StoredColour {
    // Box pixels are 0xAARRGGBB, opaque or with straight alpha.
    rgb,
    // 0xAARRGGBB with red = green = blue, opaque or premultiplied.
    grey,
    // Box pixels hold the area-averaged ink as 0xKKCCMMYY; `apply` turns them into opaque
    // 0xFFRRGGBB pixels.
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
    StoredColour stored() const { return stored_; }

    // Converts `box` in place, its pixels as `stored` says. The colour of premultiplied RGB
    // pixels is converted straight: Little CMS 2.14's premultiplied 8-bit formats lose the
    // colour of translucent pixels.
    void apply(PixelRows box, PixelAlpha alpha = PixelAlpha::opaque) const;
    void apply(Pixels& box) const { apply(box.rows(), box.alpha()); }

  private:
    void transform_rows(PixelRows box) const;
    void transform_premultiplied_rows(PixelRows box) const;
    void apply_to_grey(PixelRows box) const;
    void apply_to_cmyk(PixelRows box) const;

    StoredColour stored_;
    LcmsTransform transform_;
    // A grey picture has 256 levels: each is converted once, as an sRGB pixel.
    std::array<std::uint32_t, 256> grey_levels_{};
};
