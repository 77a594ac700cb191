#pragma once
// A news clip as an animated GIF that loops for ever, 4 hundredths of a second a frame, with one
// palette made for the whole clip.

#include <memory>

#include "render/clip_encoder.h"

std::unique_ptr<ClipEncoder> make_gif_encoder();
