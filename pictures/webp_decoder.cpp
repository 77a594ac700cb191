#include "pictures/webp_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <bit>
#include <optional>
#include <string>

#include "pictures/colour/colour_profile.h"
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
                          ? pixels <= kMaxAnimationCanvasPixels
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

PictureSize webp_picture_size(ByteView bytes) {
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

std::optional<Pixels> decode_webp_pixels(ByteView bytes, PictureSize box) {
    if (box.empty()) {
        return std::nullopt;
    }
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        return std::nullopt;
    }
    const std::optional<WebPBitstreamFeatures> features = affordable_features(bytes);
    if (!features || features->has_animation) {
        return std::nullopt;
    }
    // libwebp scales the rows as they are decoded, by area averaging when shrinking (in
    // premultiplied alpha), straight to the box: there is no cheaper intermediate scale, since
    // unlike a JPEG a WebP always decodes at full resolution.
    config.options.use_scaling = 1;
    config.options.scaled_width = box.width;
    config.options.scaled_height = box.height;
    const bool alpha = features->has_alpha != 0;
    std::optional<Pixels> decoded =
        Pixels::make(box, alpha ? PixelAlpha::premultiplied : PixelAlpha::opaque);
    if (!decoded) {
        return std::nullopt;
    }
    // Native 0xAARRGGBB words, whose bytes lie in memory as B, G, R, A on a little-endian
    // machine; an opaque picture's alpha comes as 255.
    constexpr bool kLittleEndian = std::endian::native == std::endian::little;
    config.output.colorspace =
        alpha ? (kLittleEndian ? MODE_bgrA : MODE_Argb) : (kLittleEndian ? MODE_BGRA : MODE_ARGB);
    // libwebp writes into the pixels and allocates no output of its own.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = decoded->bytes();
    config.output.u.RGBA.stride = static_cast<int>(decoded->bytes_per_line());
    config.output.u.RGBA.size = decoded->bytes_per_line() * std::size_t(box.height);
    if (const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
        status != VP8_STATUS_OK) {
        refuse_for(status);
        return std::nullopt;
    }
    SrgbConversion(view_of(webp_colour_profile(bytes)), StoredColour::rgb).apply(*decoded);
    return decoded;
}
