#pragma once
// Which pictures play: animated GIFs and WebPs, told from their bytes the same way by both
// programs, with what each replay of their frames needs.

#include <functional>
#include <memory>
#include <optional>

#include "pictures/animation/frame_sequence.h"
#include "pictures/colour/colour_profile.h"
#include "pictures/picture_format.h"
#include "text/text.h"

struct AnimatedPicture {
    // Opens the frames from the first again, from one copy of the bytes every opening shares;
    // nullptr when they do not open.
    std::function<std::unique_ptr<FrameSequence>()> open;
    // The file's colour profile made once for every frame and replay; none without one.
    std::shared_ptr<const SrgbConversion> colour;
};

// The animation in `bytes`, whose sniffed format is `format`; nothing for a still picture, a
// format that does not animate or a file whose structure is unsound.
std::optional<AnimatedPicture> animated_picture(ByteView bytes, PictureFormat format);
