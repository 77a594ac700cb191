#pragma once
// An animation's frames as a box shows them: each stretched to the box by area averaging as it
// comes, and converted to sRGB when the file has a colour profile.

#include <memory>

#include "pictures/animation/frame_sequence.h"
#include "pictures/colour/colour_profile.h"

// `frames` scaled to `box` and converted by `colour` (none for a file without a profile); the
// conversion is shared by every replay of the same picture.
std::unique_ptr<FrameSequence> frames_for_box(std::unique_ptr<FrameSequence> frames,
                                              PictureSize box,
                                              std::shared_ptr<const SrgbConversion> colour);
