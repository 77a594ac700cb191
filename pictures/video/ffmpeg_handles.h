#pragma once
// Owners of FFmpeg's handles, each freed by its library's own function, and FFmpeg's words for
// an error number: what every encoder and decoder written with FFmpeg's libraries shares.

#include <memory>

#include "pictures/video/ffmpeg_library.h"
#include "text/text.h"

struct FfmpegOutputCloser {
    void operator()(AVFormatContext* context) const {
        if (context->pb != nullptr) {
            ffmpeg().avio_closep(&context->pb);
        }
        ffmpeg().avformat_free_context(context);
    }
};
struct FfmpegCodecFreer {
    void operator()(AVCodecContext* context) const { ffmpeg().avcodec_free_context(&context); }
};
struct FfmpegFrameFreer {
    void operator()(AVFrame* frame) const { ffmpeg().av_frame_free(&frame); }
};
struct FfmpegPacketFreer {
    void operator()(AVPacket* packet) const { ffmpeg().av_packet_free(&packet); }
};
struct FfmpegDictionaryFreer {
    void operator()(AVDictionary* dictionary) const { ffmpeg().av_dict_free(&dictionary); }
};
struct FfmpegFilterGraphFreer {
    void operator()(AVFilterGraph* graph) const { ffmpeg().avfilter_graph_free(&graph); }
};
struct FfmpegFilterInOutFreer {
    void operator()(AVFilterInOut* ends) const { ffmpeg().avfilter_inout_free(&ends); }
};

using FfmpegOutput = std::unique_ptr<AVFormatContext, FfmpegOutputCloser>;
using FfmpegCodec = std::unique_ptr<AVCodecContext, FfmpegCodecFreer>;
using FfmpegFrame = std::unique_ptr<AVFrame, FfmpegFrameFreer>;
using FfmpegPacket = std::unique_ptr<AVPacket, FfmpegPacketFreer>;
using FfmpegDictionary = std::unique_ptr<AVDictionary, FfmpegDictionaryFreer>;
using FfmpegFilterGraph = std::unique_ptr<AVFilterGraph, FfmpegFilterGraphFreer>;
using FfmpegFilterInOut = std::unique_ptr<AVFilterInOut, FfmpegFilterInOutFreer>;

// FFmpeg's words for an error number.
Text ffmpeg_error(int error);
