#include "render/clip_file.h"

#include <cerrno>
#include <memory>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/write_error_text.h"
#include "render/file_extension.h"
#include "render/gif_encoder.h"
#include "render/mp4_encoder.h"
#include "render/webp_encoder.h"

namespace {

std::unique_ptr<ClipEncoder> encoder_for(ClipFormat format) {
    switch (format) {
        case ClipFormat::gif:
            return make_gif_encoder();
        case ClipFormat::webp:
            return make_webp_encoder();
        case ClipFormat::mp4:
            break;
    }
    return make_mp4_encoder();
}

struct Encoding {
    Text error;
    bool cancelled = false;
};

Encoding encode(NewsClip& clip, ClipEncoder& encoder, const std::string& path,
                const ClipProgress& progress) {
    Text error = encoder.open(path);
    const int total = encoder.passes() * clip.frame_count();
    int done = 0;
    for (int pass = 0; error.empty() && pass < encoder.passes(); ++pass) {
        for (int i = 0; error.empty() && i < clip.frame_count(); ++i) {
            error = encoder.add(pass, i, clip.frame(i));
            if (error.empty() && progress && !progress(++done, total)) {
                return {{}, true};
            }
        }
        if (error.empty()) {
            error = encoder.end_pass(pass);
        }
    }
    return {error};
}

}  // namespace

std::optional<ClipFormat> clip_format_for(std::string_view path) {
    const Text extension = lower_extension_of(path);
    if (extension == "mp4") {
        return ClipFormat::mp4;
    }
    if (extension == "gif") {
        return ClipFormat::gif;
    }
    if (extension == "webp") {
        return ClipFormat::webp;
    }
    return std::nullopt;
}

Text write_clip(NewsClip& clip, const Text& path, ClipFormat format, const ClipProgress& progress) {
    const Text failed = "无法写入“" + path + "”：";
    const std::unique_ptr<FileBeside> temporary = FileBeside::make(path);
    if (temporary == nullptr) {
        return failed + write_error_text(errno != 0 ? errno : EIO);
    }
    Encoding encoding;
    {
        // Closed before the file takes its name.
        const std::unique_ptr<ClipEncoder> encoder = encoder_for(format);
        encoding = encode(clip, *encoder, temporary->path(), progress);
    }
    if (encoding.cancelled) {
        return "已取消";
    }
    if (!encoding.error.empty()) {
        return failed + encoding.error;
    }
    return temporary->take_name() ? Text() : failed + write_error_text(errno != 0 ? errno : EIO);
}
