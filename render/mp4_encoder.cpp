#include "render/mp4_encoder.h"

#include <algorithm>
#include <cstring>

#include "frame/frame_layout.h"
#include "render/ffmpeg_video_file.h"

namespace {

constexpr int kCodedHeight = kFrameHeight + kFrameHeight % 2;

struct ScalerFreer {
    void operator()(SwsContext* scaler) const { ffmpeg().sws_freeContext(scaler); }
};

class Mp4Encoder : public ClipEncoder {
  public:
    Text open(const std::string& path) override {
        // The file first: it loads FFmpeg. The index goes to the front once every frame is
        // written, so a chat app can show the clip before all of it has arrived.
        const Text error = file_.open(path, {"mp4",
                                             "libx264",
                                             AV_PIX_FMT_YUV420P,
                                             kFrameWidth,
                                             kCodedHeight,
                                             {{"preset", "veryfast"}, {"crf", "20"}},
                                             {{"movflags", "+faststart"}}});
        if (!error.empty()) {
            return error;
        }
        frame_.reset(ffmpeg().av_frame_alloc());
        if (frame_ == nullptr) {
            return "内存不足";
        }
        frame_->format = AV_PIX_FMT_YUV420P;
        frame_->width = kFrameWidth;
        frame_->height = kCodedHeight;
        const int allocated = ffmpeg().av_frame_get_buffer(frame_.get(), 0);
        if (allocated < 0) {
            return ffmpeg_error(allocated);
        }
        scaler_.reset(ffmpeg().sws_getContext(kFrameWidth, kCodedHeight, AV_PIX_FMT_RGB32,
                                              kFrameWidth, kCodedHeight, AV_PIX_FMT_YUV420P,
                                              SWS_BICUBIC, nullptr, nullptr, nullptr));
        return scaler_ == nullptr ? "无法转换颜色" : Text();
    }

    Text add(int, int index, const QImage& picture) override {
        // The coded frame is one row taller: the last row is repeated into it.
        QImage coded(kFrameWidth, kCodedHeight, QImage::Format_RGB32);
        for (int y = 0; y < kCodedHeight; ++y) {
            std::memcpy(coded.scanLine(y), picture.constScanLine(std::min(y, kFrameHeight - 1)),
                        std::size_t(kFrameWidth) * 4);
        }
        const int error = ffmpeg().av_frame_make_writable(frame_.get());
        if (error < 0) {
            return ffmpeg_error(error);
        }
        const std::uint8_t* source[] = {coded.constBits()};
        const int stride[] = {int(coded.bytesPerLine())};
        if (ffmpeg().sws_scale(scaler_.get(), source, stride, 0, kCodedHeight, frame_->data,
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
