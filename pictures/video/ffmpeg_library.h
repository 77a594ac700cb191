#pragma once
// FFmpeg's libraries, loaded the first time a clip is coded or a tiled HEIF picture decoded
// instead of when the program starts.
// Linked to the program, they and the codec, filter, network and speech libraries they pull in
// (with libheif's, 136 of the 189 libraries the program loaded) took about half of the time from
// start to the first painted window, for an export that most starts never use.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "platform/shared_library.h"
#include "text/text.h"

// The functions the clip encoders and the HEIF tile decoder call, under their own names, by the
// library that exports them.
#define ORVANEL_AVUTIL_FUNCTIONS(X) \
    X(av_dict_free)                 \
    X(av_dict_set)                  \
    X(av_frame_alloc)               \
    X(av_frame_free)                \
    X(av_frame_get_buffer)          \
    X(av_frame_make_writable)       \
    X(av_free)                      \
    X(av_get_pix_fmt_name)          \
    X(av_log_set_level)             \
    X(av_mallocz)                   \
    X(av_strdup)                    \
    X(av_strerror)

#define ORVANEL_AVCODEC_FUNCTIONS(X)   \
    X(av_packet_alloc)                 \
    X(av_packet_free)                  \
    X(av_packet_rescale_ts)            \
    X(avcodec_alloc_context3)          \
    X(avcodec_find_decoder)            \
    X(avcodec_find_encoder_by_name)    \
    X(avcodec_flush_buffers)           \
    X(avcodec_free_context)            \
    X(avcodec_open2)                   \
    X(avcodec_parameters_from_context) \
    X(avcodec_receive_frame)           \
    X(avcodec_receive_packet)          \
    X(avcodec_send_frame)              \
    X(avcodec_send_packet)

#define ORVANEL_AVFORMAT_FUNCTIONS(X) \
    X(av_interleaved_write_frame)     \
    X(av_write_trailer)               \
    X(avformat_alloc_output_context2) \
    X(avformat_free_context)          \
    X(avformat_new_stream)            \
    X(avformat_write_header)          \
    X(avio_closep)                    \
    X(avio_open)

#define ORVANEL_AVFILTER_FUNCTIONS(X) \
    X(av_buffersink_get_frame)        \
    X(av_buffersrc_add_frame_flags)   \
    X(avfilter_get_by_name)           \
    X(avfilter_graph_alloc)           \
    X(avfilter_graph_config)          \
    X(avfilter_graph_create_filter)   \
    X(avfilter_graph_free)            \
    X(avfilter_graph_parse_ptr)       \
    X(avfilter_inout_alloc)           \
    X(avfilter_inout_free)

#define ORVANEL_SWSCALE_FUNCTIONS(X) \
    X(sws_freeContext)               \
    X(sws_getContext)                \
    X(sws_scale)

struct FfmpegFunctions {
    ORVANEL_AVUTIL_FUNCTIONS(ORVANEL_FUNCTION_POINTER)
    ORVANEL_AVCODEC_FUNCTIONS(ORVANEL_FUNCTION_POINTER)
    ORVANEL_AVFORMAT_FUNCTIONS(ORVANEL_FUNCTION_POINTER)
    ORVANEL_AVFILTER_FUNCTIONS(ORVANEL_FUNCTION_POINTER)
    ORVANEL_SWSCALE_FUNCTIONS(ORVANEL_FUNCTION_POINTER)
};

// Loads the libraries on the first call, once for the whole program and safely from any thread:
// empty when every function is there, otherwise which library could not be loaded or which
// function it lacks, and why.
Text load_ffmpeg();

// The same for libavutil and libavcodec alone, all that decoding needs: the format, filter and
// scaling libraries would more than double the memory the libraries take (about 34 MB of pages
// against 15).
Text load_ffmpeg_codecs();

// The functions, once load_ffmpeg() (or, for those of libavutil and libavcodec,
// load_ffmpeg_codecs()) has come back empty; every FFmpeg handle there is was made after that,
// so their owners call through this alone.
const FfmpegFunctions& ffmpeg();
