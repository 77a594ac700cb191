/*
 * Encodes a clip's frames as H.264 in an MP4 through FFmpeg, behind the ClipEncoder that
 * make_mp4_encoder returns. open() must come first: it opens the file with the codec, pixel format
 * and coded size, then makes the reusable YUV frame, an RGB staging buffer and the colour
 * converter. Each add() copies one picture into the staging buffer, converts it into the frame and
 * hands the frame to the file, stamped with the caller's index. end_pass() finishes the file.
 */
#include "render/mp4_encoder.h"

#include <algorithm>
#include <optional>

#include "frame/frame_layout.h"
#include "pictures/pixels.h"
#include "render/ffmpeg_video_file.h"

namespace {

// Rounds the height up to even: 433 % 2 is 1, giving 434, while an even height adds 0.
constexpr int kCodedHeight = kFrameHeight + kFrameHeight % 2;

struct ScalerFreer {
    void operator()(SwsContext* scaler) const { ffmpeg().sws_freeContext(scaler); }
};

// An empty description gives no fields at all, rather than an empty title and comment.
FfmpegOptions description_fields(const std::string& description) {
    if (description.empty()) {
        return {};
    }
    return {{"title", description.c_str()}, {"comment", description.c_str()}};
}

class Mp4Encoder : public ClipEncoder {
  public:
    explicit Mp4Encoder(std::string description) : description_(std::move(description)) {}

    Text open(const std::string& path) override {
        // The file first: it loads FFmpeg. The index goes to the front once every frame is
        // written, so a chat app can show the clip before all of it has arrived.
        const Text error = file_.open(path, {"mp4",
                                             "libx264",
                                             AV_PIX_FMT_YUV420P,
                                             kFrameWidth,
                                             kCodedHeight,
                                             {{"preset", "veryfast"}, {"crf", "20"}},
                                             {{"movflags", "+faststart"}},
                                             description_fields(description_)});
        if (!error.empty()) {
            return error;
        }
        // One frame is allocated here and reused for every add(). Its format and size are set
        // before av_frame_get_buffer, which sizes the planes from them.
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
        // RGB staging buffer at the coded height, so the extra row has room before conversion.
        coded_ = Pixels::make({kFrameWidth, kCodedHeight});
        if (!coded_) {
            return "内存不足";
        }
        // Both sides have the same size, so only the pixel format changes, from RGB32 to yuv420p.
        // A null context means the conversion could not be set up.
        scaler_.reset(ffmpeg().sws_getContext(kFrameWidth, kCodedHeight, AV_PIX_FMT_RGB32,
                                              kFrameWidth, kCodedHeight, AV_PIX_FMT_YUV420P,
                                              SWS_BICUBIC, nullptr, nullptr, nullptr));
        return scaler_ == nullptr ? "无法转换颜色" : Text();
    }

    Text add(int, int index, const PixelView& picture) override {
        // The coded frame is one row taller: the last row is repeated into it.
        for (int y = 0; y < kCodedHeight; ++y) {
            // The last coded row reads min(433, 432) = 432, the picture's final row. Every other
            // row is copied one to one.
            std::copy_n(picture.row(std::min(y, kFrameHeight - 1)), kFrameWidth, coded_->row(y));
        }
        // The encoder may still hold the previous frame's buffers. This gives the frame buffers of
        // its own before they are overwritten.
        const int error = ffmpeg().av_frame_make_writable(frame_.get());
        if (error < 0) {
            return ffmpeg_error(error);
        }
        const std::uint8_t* source[] = {coded_->bytes()};
        const int stride[] = {int(coded_->bytes_per_line())};
        // sws_scale returns the height it wrote, so anything short of the full coded height is
        // treated as a failure.
        if (ffmpeg().sws_scale(scaler_.get(), source, stride, 0, kCodedHeight, frame_->data,
                               frame_->linesize) != kCodedHeight) {
            return "无法转换颜色";
        }
        // Timestamps are the frame indices as the caller numbers them.
        frame_->pts = index;
        return file_.add(frame_.get());
    }

    // finish() completes the file, and with +faststart that is when the index is placed at the
    // front.
    Text end_pass(int) override { return file_.finish(); }

  private:
    std::string description_;
    FfmpegVideoFile file_;
    FfmpegFrame frame_;
    std::unique_ptr<SwsContext, ScalerFreer> scaler_;
    // The frame with its last row repeated, as the scaler reads it.
    std::optional<Pixels> coded_;
};

}  // namespace

// Only constructs the encoder; nothing is opened until open() is called.
std::unique_ptr<ClipEncoder> make_mp4_encoder(std::string description) {
    return std::make_unique<Mp4Encoder>(std::move(description));
}
