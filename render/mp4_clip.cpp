/*
 * Writes a news clip as an H.264 MP4 through libx264, calling FFmpeg directly. write_mp4_clip
 * opens an Mp4Writer on a ".part" file beside the target, adds each frame in order, and finishes;
 * it then renames the file to the target, or removes it on any error or cancel. Mp4Writer keeps
 * one frame buffer and one colour converter from open() onward: add() copies each picture into a
 * coded-size image, converts it to YUV 4:2:0 and sends it, and send() writes every packet the
 * encoder returns.
 */
#include "render/mp4_clip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "frame/frame_layout.h"
#include "platform/codepage.h"

namespace {

// 4:2:0 chroma halves the height, so the coded height is rounded up to even: 481 rows would be
// coded as 482, while 480 stays 480.
constexpr int kCodedHeight = kFrameHeight + kFrameHeight % 2;

struct OutputCloser {
    void operator()(AVFormatContext* context) const {
        // A writer that fails after avio_open still closes its file here, before the context is
        // freed.
        if (context->pb != nullptr) {
            avio_closep(&context->pb);
        }
        avformat_free_context(context);
    }
};
struct EncoderFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct DictionaryFreer {
    void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};

using Output = std::unique_ptr<AVFormatContext, OutputCloser>;
using Encoder = std::unique_ptr<AVCodecContext, EncoderFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;
using Scaler = std::unique_ptr<SwsContext, ScalerFreer>;

// FFmpeg's words for an error number.
Text ffmpeg_error(int error) {
    // The buffer is sized to FFmpeg's longest message and zeroed so the text is always terminated.
    char words[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, words, sizeof words);
    return text_from_utf8(words);
}

class Mp4Writer {
  public:
    // Empty when everything is open and the header is written.
    Text open(const std::string& path) {
        // The encoder's banner and notes are not the program's messages; errors come back here.
        av_log_set_level(AV_LOG_ERROR);
        AVFormatContext* output = nullptr;
        int error = avformat_alloc_output_context2(&output, nullptr, "mp4", path.c_str());
        if (error < 0 || output == nullptr) {
            return "无法准备 MP4 文件：" + ffmpeg_error(error);
        }
        output_.reset(output);
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (codec == nullptr) {
            return "这台电脑的 FFmpeg 没有 H.264 编码器（libx264）";
        }
        stream_ = avformat_new_stream(output_.get(), nullptr);
        encoder_.reset(avcodec_alloc_context3(codec));
        frame_.reset(av_frame_alloc());
        packet_.reset(av_packet_alloc());
        if (stream_ == nullptr || encoder_ == nullptr || frame_ == nullptr || packet_ == nullptr) {
            return "内存不足";
        }
        encoder_->width = kFrameWidth;
        encoder_->height = kCodedHeight;
        encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
        encoder_->time_base = AVRational{1, kClipFramesPerSecond};
        encoder_->framerate = AVRational{kClipFramesPerSecond, 1};
        if ((output_->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
            encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        AVDictionary* options = nullptr;
        av_dict_set(&options, "preset", "veryfast", 0);
        av_dict_set(&options, "crf", "20", 0);
        error = avcodec_open2(encoder_.get(), codec, &options);
        // Whatever avcodec_open2 did not take is freed here, whether the open failed or not.
        const std::unique_ptr<AVDictionary, DictionaryFreer> left_over(options);
        if (error < 0) {
            return "无法启动 H.264 编码器：" + ffmpeg_error(error);
        }
        error = avcodec_parameters_from_context(stream_->codecpar, encoder_.get());
        if (error < 0) {
            return ffmpeg_error(error);
        }
        stream_->time_base = encoder_->time_base;
        frame_->format = encoder_->pix_fmt;
        frame_->width = encoder_->width;
        frame_->height = encoder_->height;
        // The buffer is allocated once in the encoder's format and size and is reused for every
        // frame.
        error = av_frame_get_buffer(frame_.get(), 0);
        if (error < 0) {
            return ffmpeg_error(error);
        }
        // Only the colour changes here, because input and output are the same size. BGRA is the
        // byte order of a QImage RGB32 row on a little-endian machine.
        scaler_.reset(sws_getContext(kFrameWidth, kCodedHeight, AV_PIX_FMT_BGRA, kFrameWidth,
                                     kCodedHeight, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                                     nullptr, nullptr));
        if (scaler_ == nullptr) {
            return "无法准备颜色转换";
        }
        // The file is opened only after every part of the encoder setup has succeeded.
        error = avio_open(&output_->pb, path.c_str(), AVIO_FLAG_WRITE);
        if (error < 0) {
            return "无法写入：" + ffmpeg_error(error);
        }
        // The index goes to the front once every frame is written, so a chat app can show the
        // clip before all of it has arrived.
        AVDictionary* muxer_options = nullptr;
        av_dict_set(&muxer_options, "movflags", "+faststart", 0);
        error = avformat_write_header(output_.get(), &muxer_options);
        // Any muxer option the header did not use is freed here.
        const std::unique_ptr<AVDictionary, DictionaryFreer> unused(muxer_options);
        return error < 0 ? ffmpeg_error(error) : Text();
    }

    // `picture` is a frame of the clip, RGB32.
    Text add(const QImage& picture, int index) {
        // The coded frame is one row taller: the last row is repeated into it.
        QImage coded(kFrameWidth, kCodedHeight, QImage::Format_RGB32);
        for (int y = 0; y < kCodedHeight; ++y) {
            // std::min repeats the last row: with 481 rows, coded row 481 is a copy of row 480.
            std::memcpy(coded.scanLine(y), picture.constScanLine(std::min(y, kFrameHeight - 1)),
                        std::size_t(kFrameWidth) * 4);
        }
        // The encoder may still hold a reference to the buffer from the previous frame, so a fresh
        // writable buffer is made when needed.
        int error = av_frame_make_writable(frame_.get());
        if (error < 0) {
            return ffmpeg_error(error);
        }
        const std::uint8_t* source[] = {coded.constBits()};
        const int stride[] = {int(coded.bytesPerLine())};
        sws_scale(scaler_.get(), source, stride, 0, kCodedHeight, frame_->data, frame_->linesize);
        // The frame's index is its pts in the 1/fps time base.
        frame_->pts = index;
        return send(frame_.get());
    }

    Text finish() {
        // A null frame makes the encoder emit every packet it still holds.
        const Text drained = send(nullptr);
        if (!drained.empty()) {
            return drained;
        }
        const int error = av_write_trailer(output_.get());
        if (error < 0) {
            return ffmpeg_error(error);
        }
        const int closed = avio_closep(&output_->pb);
        return closed < 0 ? ffmpeg_error(closed) : Text();
    }

  private:
    // Hands the frame (null: the end) to the encoder and writes every packet it gives back.
    Text send(const AVFrame* frame) {
        int error = avcodec_send_frame(encoder_.get(), frame);
        if (error < 0) {
            return ffmpeg_error(error);
        }
        // One send can yield zero or several packets. EAGAIN (more input wanted) and EOF (drain
        // done) end the loop as success.
        while ((error = avcodec_receive_packet(encoder_.get(), packet_.get())) >= 0) {
            // Every frame stays up for one frame's time; without it the file's last frame has
            // no length and players drop it.
            if (packet_->duration == 0) {
                packet_->duration = 1;
            }
            // Packets are converted from frame counts to the base the muxer chose for the stream.
            av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            error = av_interleaved_write_frame(output_.get(), packet_.get());
            if (error < 0) {
                return ffmpeg_error(error);
            }
        }
        return error == AVERROR(EAGAIN) || error == AVERROR_EOF ? Text() : ffmpeg_error(error);
    }

    // Members are destroyed in reverse order, so the output, and with it the file, is closed last.
    Output output_;
    AVStream* stream_ = nullptr;
    Encoder encoder_;
    Frame frame_;
    Packet packet_;
    Scaler scaler_;
};

}  // namespace

Text write_mp4_clip(NewsClip& clip, const Text& path, const ClipProgress& progress) {
    // FFmpeg takes the path in UTF-8.
    const std::string target = utf8_from_text(path);
    const std::string temporary = target + ".part";
    Text error;
    {
        // Scoped so that the writer is destroyed, and its file closed, before the rename below.
        Mp4Writer writer;
        error = writer.open(temporary);
        // The loop stops at the first error.
        for (int i = 0; error.empty() && i < clip.frame_count(); ++i) {
            error = writer.add(clip.frame(i), i);
            // Progress reports frames done out of the total, so a 3-frame clip reports 1/3, 2/3
            // and 3/3, and a false answer cancels.
            if (error.empty() && progress && !progress(i + 1, clip.frame_count())) {
                error = "已取消";
            }
        }
        if (error.empty()) {
            error = writer.finish();
        }
    }
    // The target is touched only after a complete file has been written.
    if (error.empty() && std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = "无法把文件改名为“" + path + "”";
    }
    if (!error.empty()) {
        // On any failure, including a cancel or a failed rename, the partial file is removed.
        std::remove(temporary.c_str());
    }
    return error;
}
