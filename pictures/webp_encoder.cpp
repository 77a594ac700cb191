#include "pictures/webp_encoder.h"

#include <webp/encode.h>

#include "pictures/rgb_rows.h"

namespace {

// At lossless, the quality is the effort: 100 tries hardest for the smallest file.
constexpr float kLosslessEffort = 100.0f;

// libwebp's picture, its ARGB pixels freed with it.
class WebpPicture {
  public:
    WebpPicture() : made_(WebPPictureInit(&picture_) != 0) {}
    ~WebpPicture() { WebPPictureFree(&picture_); }
    WebpPicture(const WebpPicture&) = delete;
    WebpPicture& operator=(const WebpPicture&) = delete;

    // Holds `size` in libwebp's own layout, 0xAARRGGBB as a number, which is ours.
    bool hold(int width, int height) {
        picture_.use_argb = 1;
        picture_.width = width;
        picture_.height = height;
        return made_ && WebPPictureAlloc(&picture_) != 0;
    }

    WebPPicture& get() { return picture_; }

  private:
    WebPPicture picture_{};
    bool made_;
};

// Where libwebp writes the file, freed with it.
class WebpMemory {
  public:
    WebpMemory() { WebPMemoryWriterInit(&writer_); }
    ~WebpMemory() { WebPMemoryWriterClear(&writer_); }
    WebpMemory(const WebpMemory&) = delete;
    WebpMemory& operator=(const WebpMemory&) = delete;

    void receive(WebPPicture& picture) {
        picture.writer = WebPMemoryWrite;
        picture.custom_ptr = &writer_;
    }
    ByteBlock bytes() const { return ByteBlock(writer_.mem, writer_.mem + writer_.size); }

  private:
    WebPMemoryWriter writer_{};
};

}  // namespace

ByteBlock encode_lossless_webp(const PixelView& picture) {
    if (!encodable_opaque(picture)) {
        return {};
    }
    WebPConfig config;
    if (WebPConfigInit(&config) == 0) {
        return {};
    }
    config.lossless = 1;
    config.quality = kLosslessEffort;
    WebpPicture argb;
    if (WebPValidateConfig(&config) == 0 || !argb.hold(picture.width, picture.height)) {
        return {};
    }
    WebPPicture& pixels = argb.get();
    for (int y = 0; y < picture.height; ++y) {
        std::uint32_t* row = pixels.argb + std::size_t(y) * std::size_t(pixels.argb_stride);
        const std::uint32_t* from = picture.row(y);
        for (int x = 0; x < picture.width; ++x) {
            row[x] = from[x] | 0xFF000000u;
        }
    }
    WebpMemory file;
    file.receive(pixels);
    if (WebPEncode(&config, &pixels) == 0) {
        return {};
    }
    return file.bytes();
}
