#pragma once
// Writing a news clip to a file, in the format its name asks for: the one entry the command line
// and the window use, whatever the format.

#include <functional>
#include <optional>
#include <string_view>

#include "platform/result.h"
#include "render/news_clip.h"
#include "text/text.h"

enum class ClipFormat { mp4, gif, webp };

// By the extension in any case (.mp4, .gif, .webp); nothing for any other name.
std::optional<ClipFormat> clip_format_for(std::string_view path);

// Told after each frame coded, `total` counting every reading of the clip's frames (a GIF reads
// them twice); false cancels the encoding.
using ClipProgress = std::function<bool(int done, int total)>;

// Writes under a temporary name beside `path`, renamed when complete; a cancelled or failed
// encoding leaves nothing under the name (a file already there stays as it was) and no
// temporary file. A failure is about `path`, its detail the message the user is shown, naming
// the file: `unwritable` (with the error number when the system gave one), or, when `progress`
// cancelled it, `system` with the code ECANCELED.
Done write_clip(NewsClip& clip, const Text& path, ClipFormat format, const ClipProgress& progress);
