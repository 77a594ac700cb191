#include "pictures/animation/webp_frames.h"

#include <webp/demux.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "pictures/limits.h"
#include "pictures/picture_refusal.h"
#include "pictures/webp_decoder.h"

namespace {

// Far more than any real animation holds, each frame decoded again on every pass.
constexpr std::uint32_t kMaxFrames = 10000;

struct AnimDecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};
using AnimDecoder = std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter>;

// Premultiplied native 0xAARRGGBB words, whose bytes lie in memory as B, G, R, A on a
// little-endian machine.
constexpr WEBP_CSP_MODE kNativeMode =
    std::endian::native == std::endian::little ? MODE_bgrA : MODE_Argb;

class WebpFrames final : public FrameSequence {
  public:
    WebpFrames(ByteBlock bytes, AnimDecoder decoder, const WebPAnimInfo& info)
        : bytes_(std::move(bytes)),
          decoder_(std::move(decoder)),
          canvas_{int(info.canvas_width), int(info.canvas_height)},
          loop_count_(int(info.loop_count)) {}

    std::optional<AnimationFrame> next() override {
        std::uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderHasMoreFrames(decoder_.get()) ||
            !WebPAnimDecoderGetNext(decoder_.get(), &pixels, &timestamp)) {
            return std::nullopt;
        }
        // The canvas belongs to the decoder and changes with the next frame: it is copied. The
        // decoder gives native 0xAARRGGBB words (see kNativeMode).
        std::optional<Pixels> frame = Pixels::make(canvas_, PixelAlpha::premultiplied);
        if (!frame) {
            return std::nullopt;
        }
        std::memcpy(frame->bytes(), pixels, frame->bytes_per_line() * std::size_t(canvas_.height));
        const int duration_ms = timestamp - previous_timestamp_;
        previous_timestamp_ = timestamp;
        return AnimationFrame{std::move(*frame), duration_ms};
    }

    void rewind() override {
        WebPAnimDecoderReset(decoder_.get());
        previous_timestamp_ = 0;
    }

    int loop_count() const override { return loop_count_; }

  private:
    ByteBlock bytes_;  // what the decoder reads, for as long as it lives
    AnimDecoder decoder_;
    PictureSize canvas_;
    int loop_count_;
    int previous_timestamp_ = 0;
};

}  // namespace

std::unique_ptr<FrameSequence> open_webp_animation(ByteView bytes) {
    if (webp_picture_size(bytes).empty() || !webp_is_animated(bytes)) {
        return nullptr;
    }
    ByteBlock copy(bytes.begin(), bytes.end());
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) {
        return nullptr;
    }
    options.color_mode = kNativeMode;
    options.use_threads = 0;
    const WebPData data{copy.data(), copy.size()};
    AnimDecoder decoder(WebPAnimDecoderNew(&data, &options));
    WebPAnimInfo info{};
    if (decoder == nullptr || !WebPAnimDecoderGetInfo(decoder.get(), &info) ||
        info.frame_count == 0) {
        refuse_picture("libwebp: the animation does not decode");
        return nullptr;
    }
    if (info.frame_count > kMaxFrames ||
        std::uint64_t{info.canvas_width} * info.canvas_height > kMaxAnimationCanvasPixels) {
        refuse_picture("size guard: " + std::to_string(info.frame_count) + " frames of " +
                       std::to_string(info.canvas_width) + " x " +
                       std::to_string(info.canvas_height) + " pixels");
        return nullptr;
    }
    return std::make_unique<WebpFrames>(std::move(copy), std::move(decoder), info);
}
