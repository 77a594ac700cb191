#include "pictures/video/ffmpeg_library.h"

// The Windows program links FFmpeg's libraries and x264 statically, so nothing is loaded at run
// time and nothing can be missing: the functions are the linked ones. Nor does FFmpeg need a start
// of its own: its codecs, muxers and filters are found in tables built into the libraries.

namespace {

#define ORVANEL_LINKED_FUNCTION(name) functions.name = &::name;

FfmpegFunctions linked_functions() {
    FfmpegFunctions functions;
    ORVANEL_AVUTIL_FUNCTIONS(ORVANEL_LINKED_FUNCTION)
    ORVANEL_AVCODEC_FUNCTIONS(ORVANEL_LINKED_FUNCTION)
    ORVANEL_AVFORMAT_FUNCTIONS(ORVANEL_LINKED_FUNCTION)
    ORVANEL_AVFILTER_FUNCTIONS(ORVANEL_LINKED_FUNCTION)
    ORVANEL_SWSCALE_FUNCTIONS(ORVANEL_LINKED_FUNCTION)
    return functions;
}

#undef ORVANEL_LINKED_FUNCTION

}  // namespace

Text load_ffmpeg() {
    return {};
}

Text load_ffmpeg_codecs() {
    return {};
}

const FfmpegFunctions& ffmpeg() {
    static const FfmpegFunctions functions = linked_functions();
    return functions;
}
