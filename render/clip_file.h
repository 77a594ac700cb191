#pragma once
// Writing a news clip to a file, in the format its name asks for: the one entry the command line
// and the window use, whatever the format.

#include <functional>

#include "platform/result.h"
#include "render/clip_format.h"
#include "render/clip_frames.h"
#include "text/text.h"

// Told after each frame coded, `total` counting every reading of the clip's frames (a GIF reads
// them twice); false cancels the encoding.
using ClipProgress = std::function<bool(int done, int total)>;

// Writes under a temporary name beside `path`, renamed when complete; a cancelled or failed
// encoding leaves nothing under the name (a file already there stays as it was) and no
// temporary file. A failure is about `path`, its detail the message the user is shown, naming
// the file: `unwritable` (with the error number when the system gave one), or, when `progress`
// cancelled it, `system` with the code ECANCELED.
Done write_clip(ClipFrames& clip, const Text& path, ClipFormat format,
                const ClipProgress& progress);
