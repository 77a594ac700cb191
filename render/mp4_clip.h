#pragma once
// A news clip as an MP4 file that chat apps preview: H.264 (libx264 through FFmpeg's libraries),
// yuv420p, the index (moov) at the front. H.264's 4:2:0 colour needs an even height, so the
// 433-row frame is coded 434 rows high with its last row repeated.

#include <functional>

#include "render/news_clip.h"
#include "text/text.h"

// Told after each frame; false cancels the encoding.
using ClipProgress = std::function<bool(int done, int total)>;

// Writes the clip to `path` (a temporary name beside it first, renamed when complete, so a
// cancelled or failed encoding leaves nothing under the name); what went wrong, or empty.
Text write_mp4_clip(NewsClip& clip, const Text& path, const ClipProgress& progress);
