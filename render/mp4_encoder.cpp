#include "render/mp4_encoder.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "frame/frame_layout.h"
#include "render/ffmpeg_video_file.h"

namespace {

constexpr int kCodedHeight = kFrameHeight + kFrameHeight % 2;

struct ScalerFreer {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

class Mp4Encoder : public ClipEncoder {
  public:
    Text open(const std::string& path) override {
        frame_.reset(av_frame_alloc());
        if (frame_ == nullptr) {
            return "内存不足";
        }
        frame_->format = AV_PIX_FMT_YUV420P;
        frame_->width = kFrameWidth;
        frame_->height = kCodedHeight;
        const int error = av_frame_get_buffer(frame_.get(), 0);
        if (error < 0) {
            return ffmpeg_error(error);
        }
        scaler_.reset(sws_getContext(kFrameWidth, kCodedHeight, AV_PIX_FMT_RGB32, kFrameWidth,
                                     kCodedHeight, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                                     nullptr, nullptr));
        if (scaler_ == nullptr) {
            return "无法转换颜色";
        }
        // The index goes to the front once every frame is written, so a chat app can show the
        // clip before all of it has arrived.
        return file_.open(path, {"mp4",
                                 "libx264",
                                 AV_PIX_FMT_YUV420P,
                                 kFrameWidth,
                                 kCodedHeight,
                                 {{"preset", "veryfast"}, {"crf", "20"}},
                                 {{"movflags", "+faststart"}}});
    }

    Text add(int, int index, const QImage& picture) override {
        // The coded frame is one row taller: the last row is repeated into it.
        QImage coded(kFrameWidth, kCodedHeight, QImage::Format_RGB32);
        for (int y = 0; y < kCodedHeight; ++y) {
            std::memcpy(coded.scanLine(y), picture.constScanLine(std::min(y, kFrameHeight - 1)),
                        std::size_t(kFrameWidth) * 4);
        }
        const int error = av_frame_make_writable(frame_.get());
        if (error < 0) {
            return ffmpeg_error(error);
        }
        const std::uint8_t* source[] = {coded.constBits()};
        const int stride[] = {int(coded.bytesPerLine())};
        if (sws_scale(scaler_.get(), source, stride, 0, kCodedHeight, frame_->data,
                      frame_->linesize) != kCodedHeight) {
            return "无法转换颜色";
        }
        frame_->pts = index;
        return file_.add(frame_.get());
    }

    Text end_pass(int) override { return file_.finish(); }

  private:
    FfmpegVideoFile file_;
    FfmpegFrame frame_;
    std::unique_ptr<SwsContext, ScalerFreer> scaler_;
};

}  // namespace

std::unique_ptr<ClipEncoder> make_mp4_encoder() {
    return std::make_unique<Mp4Encoder>();
}
