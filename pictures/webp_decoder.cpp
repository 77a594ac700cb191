#include "pictures/webp_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <optional>
#include <string>

#include "pictures/colour/qt_colour_profile.h"
#include "pictures/limits.h"
#include "pictures/picture_refusal.h"

namespace {

struct DemuxDeleter {
    void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};
using Demuxer = std::unique_ptr<WebPDemuxer, DemuxDeleter>;

// What decoding a still picture may hold beyond the box: a lossless picture is decoded whole,
// four bytes a pixel, before it is scaled; a lossy one keeps its alpha plane whole, one byte a
// pixel, and only a few rows of colour.
constexpr std::uint64_t kMaxWorkingBytes = std::uint64_t{512} << 20;
// An animation keeps two whole canvases of four bytes a pixel, plus the frame being decoded.
constexpr std::uint64_t kMaxCanvasPixels = std::uint64_t{1} << 23;
// Far more than any real animation holds, each frame decoded again on every pass.
constexpr std::uint32_t kMaxFrames = 10000;

const char* status_text(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OK:
            return "no picture";
        case VP8_STATUS_OUT_OF_MEMORY:
            return "out of memory";
        case VP8_STATUS_INVALID_PARAM:
            return "invalid parameter";
        case VP8_STATUS_BITSTREAM_ERROR:
            return "bitstream error";
        case VP8_STATUS_UNSUPPORTED_FEATURE:
            return "unsupported feature";
        case VP8_STATUS_SUSPENDED:
            return "suspended";
        case VP8_STATUS_USER_ABORT:
            return "user abort";
        case VP8_STATUS_NOT_ENOUGH_DATA:
            return "not enough data";
    }
    return "failed";
}

void refuse_for(VP8StatusCode status) {
    refuse_picture(std::string("libwebp: ") + status_text(status));
}

std::optional<WebPBitstreamFeatures> features_of(ByteView bytes) {
    WebPBitstreamFeatures features{};
    const VP8StatusCode status = bytes.empty()
                                     ? VP8_STATUS_NOT_ENOUGH_DATA
                                     : WebPGetFeatures(bytes.data(), bytes.size(), &features);
    if (status != VP8_STATUS_OK || features.width <= 0 || features.height <= 0) {
        refuse_for(status);
        return std::nullopt;
    }
    return features;
}

std::uint64_t pixels_of(const WebPBitstreamFeatures& features) {
    return std::uint64_t(features.width) * std::uint64_t(features.height);
}

std::uint64_t working_bytes_per_pixel(const WebPBitstreamFeatures& features) {
    constexpr int kLossless = 2;
    if (features.format == kLossless) {
        return 4;
    }
    return features.has_alpha ? 1 : 0;
}

bool affordable(const WebPBitstreamFeatures& features) {
    const std::uint64_t pixels = pixels_of(features);
    const bool fits = features.has_animation
                          ? pixels <= kMaxCanvasPixels
                          : pixels <= kMaxPicturePixels &&
                                pixels * working_bytes_per_pixel(features) <= kMaxWorkingBytes;
    if (!fits) {
        refuse_picture_size(std::uint64_t(features.width), std::uint64_t(features.height));
    }
    return fits;
}

std::optional<WebPBitstreamFeatures> affordable_features(ByteView bytes) {
    std::optional<WebPBitstreamFeatures> features = features_of(bytes);
    if (!features || !affordable(*features)) {
        return std::nullopt;
    }
    return features;
}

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

ByteBlock webp_colour_profile(ByteView bytes) {
    const WebPData data{bytes.data(), bytes.size()};
    const Demuxer demuxer(WebPDemux(&data));
    if (demuxer == nullptr ||
        (WebPDemuxGetI(demuxer.get(), WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) == 0) {
        return {};
    }
    WebPChunkIterator chunk{};
    if (!WebPDemuxGetChunk(demuxer.get(), "ICCP", 1, &chunk)) {
        return {};
    }
    ByteBlock profile(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
    return profile;
}

QSize webp_picture_size(ByteView bytes) {
    const std::optional<WebPBitstreamFeatures> features = affordable_features(bytes);
    if (!features) {
        return {};
    }
    return {features->width, features->height};
}

bool webp_is_animated(ByteView bytes) {
    const std::optional<WebPBitstreamFeatures> features = features_of(bytes);
    return features && features->has_animation;
}

QImage decode_webp_for_box(ByteView bytes, QSize box) {
    if (box.width() <= 0 || box.height() <= 0) {
        return {};
    }
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        return {};
    }
    const std::optional<WebPBitstreamFeatures> features = affordable_features(bytes);
    if (!features || features->has_animation) {
        return {};
    }
    // libwebp scales the rows as they are decoded, by area averaging when shrinking (in
    // premultiplied alpha), straight to the box: there is no cheaper intermediate scale, since
    // unlike a JPEG a WebP always decodes at full resolution.
    config.options.use_scaling = 1;
    config.options.scaled_width = box.width();
    config.options.scaled_height = box.height();
    QImage decoded(
        box, features->has_alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
    if (decoded.isNull()) {
        return {};
    }
    config.output.colorspace = features->has_alpha ? MODE_rgbA : MODE_RGBA;
    // libwebp writes into the image and allocates no output of its own.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = decoded.bits();
    config.output.u.RGBA.stride = static_cast<int>(decoded.bytesPerLine());
    config.output.u.RGBA.size = static_cast<std::size_t>(decoded.sizeInBytes());
    if (const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
        status != VP8_STATUS_OK) {
        refuse_for(status);
        return {};
    }
    QImage scaled = decoded.convertToFormat(
        features->has_alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    convert_to_srgb(scaled, view_of(webp_colour_profile(bytes)));
    return scaled;
}

std::unique_ptr<FrameSequence> open_webp_animation(ByteView bytes) {
    const std::optional<WebPBitstreamFeatures> features = affordable_features(bytes);
    if (!features || !features->has_animation) {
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
        std::uint64_t{info.canvas_width} * info.canvas_height > kMaxCanvasPixels) {
        refuse_picture("size guard: " + std::to_string(info.frame_count) + " frames of " +
                       std::to_string(info.canvas_width) + " x " +
                       std::to_string(info.canvas_height) + " pixels");
        return nullptr;
    }
    return std::make_unique<WebpFrames>(std::move(copy), std::move(decoder), info);
}
