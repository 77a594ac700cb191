#pragma once
// A news clip as an MP4 file that chat apps preview: H.264 (libx264 through FFmpeg's libraries),
// yuv420p, the index (moov) at the front. H.264's 4:2:0 colour needs an even height, so the
// 433-row frame is coded 434 rows high with its last row repeated.

#include <memory>
#include <string>

#include "render/clip_encoder.h"

// `description` (the frame's alt text, UTF-8) goes into the file's title and comment, which
// players and file managers show; an empty one leaves them out.
std::unique_ptr<ClipEncoder> make_mp4_encoder(std::string description);
