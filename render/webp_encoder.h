#pragma once
// A news clip as an animated WebP that loops for ever, 40 milliseconds a frame, lossy.

#include <memory>

#include "render/clip_encoder.h"

std::unique_ptr<ClipEncoder> make_webp_encoder();
