#pragma once
// GIF files written byte by byte (Qt reads GIF but cannot write it): a four-colour palette and
// one or more full-size frames, each a single palette index.

#include <vector>

#include "support/jpeg_fixture.h"
#include "text/text.h"

struct GifFrame {
    int colour_index;      // into the palette
    int delay_hundredths;  // shown for this long before the next frame
};

// An animation (more than one frame) loops for ever unless `plays_once`, when it has no loop
// extension.
ByteBlock make_gif(int width, int height, const std::vector<PixelColour>& palette,
                   const std::vector<GifFrame>& frames, bool plays_once = false);
