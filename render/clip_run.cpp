/*
 * Renders the frame for the command line, makes its clip and writes it with write_clip, drawing a
 * progress bar as frames are coded. While the write runs, an InterruptCatcher sends SIGINT and
 * SIGTERM to a handler that only sets a flag. The progress callback returns false once the flag is
 * set, so write_clip stops at the next frame. render_clip then reports an interruption.
 */
#include "render/clip_run.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include "render/clip_file.h"
#include "render/progress_bar.h"
#include "render/render_frame.h"

namespace {

// Set by Ctrl+C or a polite kill while a clip is encoded, so that it stops cleanly and leaves no
// temporary file behind.
std::atomic<bool> clip_interrupted = false;

// Only stores into the atomic flag; the encoding loop notices it after its next frame.
extern "C" void interrupt_clip(int) {
    clip_interrupted = true;
}

// Restores the signals' earlier handling when the clip is done.
class InterruptCatcher {
  public:
    InterruptCatcher() {
        // Cleared first so that an interrupt from an earlier clip in the same process does not
        // stop this one.
        clip_interrupted = false;
        previous_interrupt_ = std::signal(SIGINT, interrupt_clip);
        previous_terminate_ = std::signal(SIGTERM, interrupt_clip);
    }
    ~InterruptCatcher() {
        std::signal(SIGINT, previous_interrupt_);
        std::signal(SIGTERM, previous_terminate_);
    }
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  private:
    void (*previous_interrupt_)(int);
    void (*previous_terminate_)(int);
};

}  // namespace

Done render_clip(const FrameRequest& request, const ClipOutput& output, Rgb background,
                 const DateTime& now, std::FILE* messages) {
    const RenderedFrame rendered = render_frame(request, background, now);
    if (!rendered) {
        return rendered.failure();
    }
    // output.seconds of 0 gives a clip of one ticker pass; null means the frames could not be set
    // up.
    const std::unique_ptr<ClipFrames> clip = news_clip_of(**rendered, output.seconds);
    if (clip == nullptr) {
        return make_failure(FailureKind::system, output.path,
                            "内存不足，没有写入“" + output.path + "”", ENOMEM);
    }
    const ProgressBar progress(messages);
    const InterruptCatcher catcher;
    const Done written = write_clip(*clip, output.path, output.format, [&](int done, int total) {
        progress.draw(std::size_t(done), std::size_t(total));
        return !clip_interrupted;
    });
    progress.clear();
    // The flag, not the write's result, picks the message, so an interruption is worded as such
    // rather than as write_clip's generic "已取消".
    if (clip_interrupted) {
        return make_failure(FailureKind::system, output.path,
                            "已中断，没有写入“" + output.path + "”", ECANCELED);
    }
    return written;
}
