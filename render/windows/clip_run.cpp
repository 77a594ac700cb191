#include "render/clip_run.h"

// The clip encoders are not built for Windows yet: the command says so before it writes anything.
Done render_clip(const FrameRequest&, const ClipOutput& output, Rgb, const DateTime&, std::FILE*) {
    return make_failure(FailureKind::refused, output.path, kClipNotInThisVersion);
}
