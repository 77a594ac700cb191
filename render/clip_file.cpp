/*
 * Writes a news clip by choosing the encoder for its format, feeding it every frame once per pass,
 * and giving the temporary file beside the target its name only when the encoding completed.
 * encode returns either an encoder error or a cancel from the progress callback. write_clip turns
 * either into a Failure worded with the path. The encoder is destroyed before the rename so that
 * its file is closed first.
 */
#include "render/clip_file.h"

#include <cerrno>
#include <memory>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/write_error_text.h"
#include "render/gif_encoder.h"
#include "render/mp4_encoder.h"
#include "render/webp_encoder.h"

namespace {

// MP4 is also what follows the switch, and it is the only encoder given the clip's description.
std::unique_ptr<ClipEncoder> encoder_for(ClipFormat format, const ClipFrames& clip) {
    switch (format) {
        case ClipFormat::gif:
            return make_gif_encoder();
        case ClipFormat::webp:
            return make_webp_encoder();
        case ClipFormat::mp4:
            break;
    }
    return make_mp4_encoder(clip.description());
}

struct Encoding {
    Text error;
    bool cancelled = false;
};

Encoding encode(ClipFrames& clip, ClipEncoder& encoder, const std::string& path,
                const ClipProgress& progress) {
    Text error = encoder.open(path);
    // The total counts every pass: a two-pass encoder over 50 frames reports done from 1 up to
    // 100.
    const int total = encoder.passes() * clip.frame_count();
    int done = 0;
    for (int pass = 0; error.empty() && pass < encoder.passes(); ++pass) {
        for (int i = 0; error.empty() && i < clip.frame_count(); ++i) {
            const PixelView frame = clip.frame(i);
            // A frame view without pixels stops the encoding with its own message instead of
            // reaching the encoder.
            error = frame.pixels != nullptr ? encoder.add(pass, i, frame)
                                            : Text("无法画出动态新闻的画面");
            // The callback is asked only after a frame was coded. Returning false ends at once,
            // without end_pass and with no error text.
            if (error.empty() && progress && !progress(++done, total)) {
                return {{}, true};
            }
        }
        if (error.empty()) {
            error = encoder.end_pass(pass);
        }
    }
    // The first error stops both loops and skips later end_pass calls, so error holds the earliest
    // step that failed.
    return {error};
}

// A clip that did not reach `path`, in the words the user is shown.
Failure not_written(const Text& path, const Text& reason, int error_number = 0) {
    return make_failure(FailureKind::unwritable, path, "无法写入“" + path + "”：" + reason,
                        error_number);
}

// For a step of the file's that the system refused.
Failure not_written_by_system(const Text& path, const Failure& failure) {
    return not_written(path, write_error_text(failure.system_code), failure.system_code);
}

}  // namespace

Done write_clip(ClipFrames& clip, const Text& path, ClipFormat format,
                const ClipProgress& progress) {
    const Result<std::unique_ptr<FileBeside>> made = FileBeside::make(path);
    if (!made) {
        return not_written_by_system(path, made.failure());
    }
    const std::unique_ptr<FileBeside>& temporary = *made;
    Encoding encoding;
    {
        // Closed before the file takes its name.
        const std::unique_ptr<ClipEncoder> encoder = encoder_for(format, clip);
        encoding = encode(clip, *encoder, temporary->path(), progress);
    }
    // Cancel is tested before error because a cancelled encoding carries no error text. ECANCELED
    // lets callers tell it from a real failure.
    if (encoding.cancelled) {
        return make_failure(FailureKind::system, path, "已取消", ECANCELED);
    }
    if (!encoding.error.empty()) {
        return not_written(path, encoding.error);
    }
    if (const Done named = temporary->take_name(); !named) {
        return not_written_by_system(path, named.failure());
    }
    return {};
}
