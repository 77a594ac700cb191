#include "pictures/animation/webp_frames.h"

#include <webp/demux.h>

#include <QSize>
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

class WebpFrames final : public FrameSequence {
  public:
    WebpFrames(QByteArray bytes, AnimDecoder decoder, const WebPAnimInfo& info)
        : bytes_(std::move(bytes)),
          decoder_(std::move(decoder)),
          canvas_(int(info.canvas_width), int(info.canvas_height)),
          loop_count_(int(info.loop_count)) {}

    std::optional<AnimationFrame> next() override {
        std::uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderHasMoreFrames(decoder_.get()) ||
            !WebPAnimDecoderGetNext(decoder_.get(), &pixels, &timestamp)) {
            return std::nullopt;
        }
        // The canvas belongs to the decoder and changes with the next frame: the conversion
        // copies it. RGBA bytes are the same on every byte order.
        const QImage canvas(pixels, canvas_.width(), canvas_.height(), canvas_.width() * 4,
                            QImage::Format_RGBA8888_Premultiplied);
        AnimationFrame frame{canvas.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                             timestamp - previous_timestamp_};
        previous_timestamp_ = timestamp;
        if (frame.image.isNull()) {
            return std::nullopt;
        }
        return frame;
    }

    void rewind() override {
        WebPAnimDecoderReset(decoder_.get());
        previous_timestamp_ = 0;
    }

    int loop_count() const override { return loop_count_; }

  private:
    QByteArray bytes_;  // what the decoder reads, for as long as it lives
    AnimDecoder decoder_;
    QSize canvas_;
    int loop_count_;
    int previous_timestamp_ = 0;
};

}  // namespace

std::unique_ptr<FrameSequence> open_webp_animation(ByteView bytes) {
    if (webp_picture_size(bytes).empty() || !webp_is_animated(bytes)) {
        return nullptr;
    }
    QByteArray copy(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) {
        return nullptr;
    }
    options.color_mode = MODE_rgbA;
    options.use_threads = 0;
    const WebPData data{reinterpret_cast<const std::uint8_t*>(copy.constData()),
                        static_cast<std::size_t>(copy.size())};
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
