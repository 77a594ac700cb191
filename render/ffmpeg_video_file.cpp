/*
 * Writes one video stream to a container file through the function table that ffmpeg() returns.
 * open() must succeed first: it loads the libraries, sets up and opens the encoder, copies the
 * encoder's parameters into the stream, opens the file and writes the header. Each add() sends one
 * frame and writes the packets that come back, and finish() sends null to drain the encoder before
 * writing the trailer and closing the file. trailer_due_ is true from the written header until
 * finish() starts, and it tells the destructor whether a trailer is still owed.
 */
#include "render/ffmpeg_video_file.h"

#include "render/clip_frames.h"

namespace {

// False when out of memory.
bool fill(FfmpegDictionary& dictionary, const FfmpegOptions& options) {
    // The pointer is taken out so that av_dict_set can grow the list, and it is put back
    // afterwards so the owner frees every added entry even when a later one fails.
    AVDictionary* entries = dictionary.release();
    bool filled = true;
    for (const auto& [key, value] : options) {
        // After the first failure `filled` stays false, and the && skips the remaining calls.
        filled = filled && ffmpeg().av_dict_set(&entries, key, value, 0) >= 0;
    }
    dictionary.reset(entries);
    return filled;
}

}  // namespace

FfmpegVideoFile::~FfmpegVideoFile() {
    if (trailer_due_) {
        // What it wrote is thrown away, so whether the trailer could be written does not matter.
        static_cast<void>(ffmpeg().av_write_trailer(output_.get()));
    }
}

Text FfmpegVideoFile::open(const std::string& path, const FfmpegVideoSettings& settings) {
    if (const Text missing = load_ffmpeg(); !missing.empty()) {
        return missing;
    }
    // The libraries' banners and notes are not the program's messages; errors come back here.
    ffmpeg().av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* output = nullptr;
    int error =
        ffmpeg().avformat_alloc_output_context2(&output, nullptr, settings.muxer, path.c_str());
    if (error < 0 || output == nullptr) {
        return "无法准备视频文件：" + ffmpeg_error(error);
    }
    output_.reset(output);
    const AVCodec* codec = ffmpeg().avcodec_find_encoder_by_name(settings.codec);
    if (codec == nullptr) {
        return Text("这台电脑的 FFmpeg 没有“") + settings.codec + "”编码器";
    }
    stream_ = ffmpeg().avformat_new_stream(output_.get(), nullptr);
    encoder_.reset(ffmpeg().avcodec_alloc_context3(codec));
    packet_.reset(ffmpeg().av_packet_alloc());
    if (stream_ == nullptr || encoder_ == nullptr || packet_ == nullptr) {
        return "内存不足";
    }
    encoder_->width = settings.width;
    encoder_->height = settings.height;
    encoder_->pix_fmt = settings.pixel_format;
    // Time is counted in frames: at 25 a second, a pts of 50 is the two-second mark.
    encoder_->time_base = AVRational{1, kClipFramesPerSecond};
    encoder_->framerate = AVRational{kClipFramesPerSecond, 1};
    // A container that wants the codec's headers up front gets them from the encoder as extradata
    // instead of inside the stream.
    if ((output_->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    FfmpegDictionary codec_options;
    if (!fill(codec_options, settings.codec_options)) {
        return "内存不足";
    }
    // avcodec_open2 leaves the entries it did not use in the dictionary, and taking it back lets
    // codec_options free them.
    AVDictionary* unused_codec_options = codec_options.release();
    error = ffmpeg().avcodec_open2(encoder_.get(), codec, &unused_codec_options);
    codec_options.reset(unused_codec_options);
    if (error < 0) {
        return Text("无法启动“") + settings.codec + "”编码器：" + ffmpeg_error(error);
    }
    // This comes after avcodec_open2 so that the stream receives the opened encoder's parameters.
    error = ffmpeg().avcodec_parameters_from_context(stream_->codecpar, encoder_.get());
    if (error < 0) {
        return ffmpeg_error(error);
    }
    // avformat_write_header may replace this base, which is why add() rescales every packet.
    stream_->time_base = encoder_->time_base;
    error = ffmpeg().avio_open(&output_->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (error < 0) {
        return ffmpeg_error(error);
    }
    // The container frees its fields with itself.
    for (const auto& [key, value] : settings.metadata) {
        if (ffmpeg().av_dict_set(&output_->metadata, key, value, 0) < 0) {
            return "内存不足";
        }
    }
    FfmpegDictionary muxer_options;
    if (!fill(muxer_options, settings.muxer_options)) {
        return "内存不足";
    }
    AVDictionary* unused_muxer_options = muxer_options.release();
    error = ffmpeg().avformat_write_header(output_.get(), &unused_muxer_options);
    muxer_options.reset(unused_muxer_options);
    if (error < 0) {
        return ffmpeg_error(error);
    }
    trailer_due_ = true;
    return {};
}

Text FfmpegVideoFile::finish() {
    const Text drained = add(nullptr);
    if (!drained.empty()) {
        return drained;
    }
    // Cleared before the trailer call, so the destructor does not write a trailer again after this
    // one fails.
    trailer_due_ = false;
    const int error = ffmpeg().av_write_trailer(output_.get());
    if (error < 0) {
        return ffmpeg_error(error);
    }
    const int closed = ffmpeg().avio_closep(&output_->pb);
    return closed < 0 ? ffmpeg_error(closed) : Text();
}

Text FfmpegVideoFile::add(const AVFrame* frame) {
    int error = ffmpeg().avcodec_send_frame(encoder_.get(), frame);
    if (error < 0) {
        return ffmpeg_error(error);
    }
    // One send can yield zero or several packets. EAGAIN means the encoder wants more input and
    // EOF means a drain is done, and the return below counts both as success.
    while ((error = ffmpeg().avcodec_receive_packet(encoder_.get(), packet_.get())) >= 0) {
        // Every frame stays up for one frame's time; without it the file's last frame has no
        // length and players drop it.
        if (packet_->duration == 0) {
            packet_->duration = 1;
        }
        // For example, a duration of 1 at 1/25 becomes 40 if the muxer chose 1/1000.
        ffmpeg().av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        error = ffmpeg().av_interleaved_write_frame(output_.get(), packet_.get());
        if (error < 0) {
            return ffmpeg_error(error);
        }
    }
    return error == AVERROR(EAGAIN) || error == AVERROR_EOF ? Text() : ffmpeg_error(error);
}
