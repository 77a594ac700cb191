#include "render/clip_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>

#include "library/write_error_text.h"
#include "platform/codepage.h"
#include "render/file_extension.h"
#include "render/gif_encoder.h"
#include "render/mp4_encoder.h"
#include "render/webp_encoder.h"

namespace {

// A hidden file made afresh beside the clip's name, so that no file of the user's is written
// over; removed again unless it takes the clip's name.
class TemporaryBeside {
  public:
    // False, with errno set, when it cannot be made.
    bool make(const std::string& target) {
        target_ = target;
        const std::size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
        thread_local std::mt19937_64 generator{std::random_device{}()};
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::string path =
                folder + "/.orvanel-" + std::to_string(generator() % 1000000000000) + ".part";
            const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (file >= 0) {
                path_ = path;
                return ::close(file) == 0;
            }
            if (errno != EEXIST) {
                return false;
            }
        }
        return false;
    }

    ~TemporaryBeside() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryBeside() = default;
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    const std::string& path() const { return path_; }

    // False, with errno set, when the rename fails.
    bool take_name() {
        if (std::rename(path_.c_str(), target_.c_str()) != 0) {
            return false;
        }
        path_.clear();
        return true;
    }

  private:
    std::string target_;
    std::string path_;
};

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
    TemporaryBeside temporary;
    if (!temporary.make(utf8_from_text(path))) {
        return failed + write_error_text(errno);
    }
    Encoding encoding;
    {
        // Closed before the file takes its name.
        const std::unique_ptr<ClipEncoder> encoder = encoder_for(format);
        encoding = encode(clip, *encoder, temporary.path(), progress);
    }
    if (encoding.cancelled) {
        return "已取消";
    }
    if (!encoding.error.empty()) {
        return failed + encoding.error;
    }
    return temporary.take_name() ? Text() : failed + write_error_text(errno);
}
