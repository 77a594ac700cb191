// Made with libwebp's WebPAnimEncoder itself rather than FFmpeg's libwebp_anim, which wraps the
// same encoder: here the loop count, each frame's time in milliseconds and the key frames are set
// directly, where through FFmpeg they pass through its muxer's options and timestamps. The
// encoder codes each frame as the rectangle that changed, so a still picture above a running
// ticker costs its bytes once.
#include "render/webp_encoder.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ios>
#include <string>

#include "frame/frame_layout.h"
#include "platform/write_error_text.h"
#include "render/clip_frames.h"

namespace {

constexpr int kMillisecondsPerFrame = 1000 / kClipFramesPerSecond;
// Quality 90 keeps the strokes of small Chinese characters on the caption band sharp, without
// the rings around them that lower qualities leave; sharp YUV keeps the red and white edges of
// the text from bleeding. The size stays fit for sharing because only the ticker's rows are
// coded again after the first frame.
constexpr float kQuality = 90;
// libwebp's middle effort: higher methods save a few per cent at twice the time.
constexpr int kMethod = 4;

struct AnimEncoderFreer {
    void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};

// A picture libwebp allocated, freed with it.
struct OwnedPicture {
    WebPPicture picture;
    OwnedPicture() { WebPPictureInit(&picture); }
    ~OwnedPicture() { WebPPictureFree(&picture); }
    OwnedPicture(const OwnedPicture&) = delete;
    OwnedPicture& operator=(const OwnedPicture&) = delete;
};
// The assembled file, freed with it.
struct OwnedData {
    WebPData data;
    OwnedData() { WebPDataInit(&data); }
    ~OwnedData() { WebPDataClear(&data); }
    OwnedData(const OwnedData&) = delete;
    OwnedData& operator=(const OwnedData&) = delete;
};

class WebpEncoder : public ClipEncoder {
  public:
    Text open(const std::string& path) override {
        // The path is UTF-8 on Windows, which the C library's fopen would read in the code page
        // (936 on a Chinese Windows), missing any folder named in Chinese; a file system path takes
        // it as UTF-8 there, and as the very bytes on Linux.
        file_.open(std::filesystem::path(std::u8string(path.begin(), path.end())),
                   std::ios::binary);
        if (!file_.is_open()) {
            return write_error_text(errno);
        }
        WebPAnimEncoderOptions options;
        if (WebPAnimEncoderOptionsInit(&options) == 0 || WebPConfigInit(&config_) == 0) {
            return "这台电脑的 libwebp 版本不符";
        }
        options.anim_params.loop_count = 0;  // for ever
        config_.quality = kQuality;
        config_.method = kMethod;
        config_.use_sharp_yuv = 1;
        if (WebPValidateConfig(&config_) == 0) {
            return "WebP 编码设置无效";
        }
        encoder_.reset(WebPAnimEncoderNew(kFrameWidth, kFrameHeight, &options));
        return encoder_ == nullptr ? "内存不足" : Text();
    }

    Text add(int, int index, const PixelView& frame) override {
        OwnedPicture owned;
        WebPPicture& picture = owned.picture;
        picture.use_argb = 1;
        picture.width = kFrameWidth;
        picture.height = kFrameHeight;
        if (WebPPictureAlloc(&picture) == 0) {
            return "内存不足";
        }
        // libwebp's ARGB is the frame's own layout: 32-bit words, alpha in the top byte, on any
        // byte order.
        for (int y = 0; y < kFrameHeight; ++y) {
            std::copy_n(frame.row(y), kFrameWidth,
                        picture.argb + std::ptrdiff_t(y) * picture.argb_stride);
        }
        if (WebPAnimEncoderAdd(encoder_.get(), &picture, index * kMillisecondsPerFrame, &config_) ==
            0) {
            return encoder_error();
        }
        frames_ = index + 1;
        return {};
    }

    Text end_pass(int) override {
        // The time after the last frame is the last frame's length.
        if (WebPAnimEncoderAdd(encoder_.get(), nullptr, frames_ * kMillisecondsPerFrame, nullptr) ==
            0) {
            return encoder_error();
        }
        OwnedData assembled;
        if (WebPAnimEncoderAssemble(encoder_.get(), &assembled.data) == 0) {
            return encoder_error();
        }
        file_.write(reinterpret_cast<const char*>(assembled.data.bytes),
                    std::streamsize(assembled.data.size));
        // A failed write leaves the stream failed; closing flushes what it still holds.
        file_.close();
        return file_.fail() ? write_error_text(errno) : Text();
    }

  private:
    Text encoder_error() const {
        return "WebP 编码失败：" + Text(WebPAnimEncoderGetError(encoder_.get()));
    }

    std::ofstream file_;
    std::unique_ptr<WebPAnimEncoder, AnimEncoderFreer> encoder_;
    WebPConfig config_{};
    int frames_ = 0;
};

}  // namespace

std::unique_ptr<ClipEncoder> make_webp_encoder() {
    return std::make_unique<WebpEncoder>();
}
