#include "render/ffmpeg_library.h"

#include <array>
#include <optional>

#include "platform/codepage.h"
#include "platform/shared_library.h"

namespace {

// The libraries by the ABI of the headers this program was built with.
enum Library { kUtil, kCodec, kFormat, kFilter, kScale, kLibraryCount };
constexpr std::array<const char*, kLibraryCount> kLibraryNames = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libavfilter.so." AV_STRINGIFY(LIBAVFILTER_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
};

class LoadedFfmpeg {
  public:
    LoadedFfmpeg() {
        for (int which = 0; which < kLibraryCount; ++which) {
            LoadedLibrary loaded = SharedLibrary::open(kLibraryNames[which]);
            if (!loaded.library) {
                error_ =
                    Text("无法载入 ") + kLibraryNames[which] + "：" + text_from_utf8(loaded.error);
                return;
            }
            libraries_[which] = std::move(loaded.library);
        }
        // Stops at the first function missing, which error_ then names.
        FfmpegFunctions& f = functions_;
        static_cast<void>(
            bind(kUtil, f.av_dict_free, "av_dict_free") &&
            bind(kUtil, f.av_dict_set, "av_dict_set") &&
            bind(kUtil, f.av_frame_alloc, "av_frame_alloc") &&
            bind(kUtil, f.av_frame_free, "av_frame_free") &&
            bind(kUtil, f.av_frame_get_buffer, "av_frame_get_buffer") &&
            bind(kUtil, f.av_frame_make_writable, "av_frame_make_writable") &&
            bind(kUtil, f.av_free, "av_free") &&
            bind(kUtil, f.av_get_pix_fmt_name, "av_get_pix_fmt_name") &&
            bind(kUtil, f.av_log_set_level, "av_log_set_level") &&
            bind(kUtil, f.av_strdup, "av_strdup") && bind(kUtil, f.av_strerror, "av_strerror") &&
            bind(kCodec, f.av_packet_alloc, "av_packet_alloc") &&
            bind(kCodec, f.av_packet_free, "av_packet_free") &&
            bind(kCodec, f.av_packet_rescale_ts, "av_packet_rescale_ts") &&
            bind(kCodec, f.avcodec_alloc_context3, "avcodec_alloc_context3") &&
            bind(kCodec, f.avcodec_find_encoder_by_name, "avcodec_find_encoder_by_name") &&
            bind(kCodec, f.avcodec_free_context, "avcodec_free_context") &&
            bind(kCodec, f.avcodec_open2, "avcodec_open2") &&
            bind(kCodec, f.avcodec_parameters_from_context, "avcodec_parameters_from_context") &&
            bind(kCodec, f.avcodec_receive_packet, "avcodec_receive_packet") &&
            bind(kCodec, f.avcodec_send_frame, "avcodec_send_frame") &&
            bind(kFormat, f.av_interleaved_write_frame, "av_interleaved_write_frame") &&
            bind(kFormat, f.av_write_trailer, "av_write_trailer") &&
            bind(kFormat, f.avformat_alloc_output_context2, "avformat_alloc_output_context2") &&
            bind(kFormat, f.avformat_free_context, "avformat_free_context") &&
            bind(kFormat, f.avformat_new_stream, "avformat_new_stream") &&
            bind(kFormat, f.avformat_write_header, "avformat_write_header") &&
            bind(kFormat, f.avio_closep, "avio_closep") &&
            bind(kFormat, f.avio_open, "avio_open") &&
            bind(kFilter, f.av_buffersink_get_frame, "av_buffersink_get_frame") &&
            bind(kFilter, f.av_buffersrc_add_frame_flags, "av_buffersrc_add_frame_flags") &&
            bind(kFilter, f.avfilter_get_by_name, "avfilter_get_by_name") &&
            bind(kFilter, f.avfilter_graph_alloc, "avfilter_graph_alloc") &&
            bind(kFilter, f.avfilter_graph_config, "avfilter_graph_config") &&
            bind(kFilter, f.avfilter_graph_create_filter, "avfilter_graph_create_filter") &&
            bind(kFilter, f.avfilter_graph_free, "avfilter_graph_free") &&
            bind(kFilter, f.avfilter_graph_parse_ptr, "avfilter_graph_parse_ptr") &&
            bind(kFilter, f.avfilter_inout_alloc, "avfilter_inout_alloc") &&
            bind(kFilter, f.avfilter_inout_free, "avfilter_inout_free") &&
            bind(kScale, f.sws_freeContext, "sws_freeContext") &&
            bind(kScale, f.sws_getContext, "sws_getContext") &&
            bind(kScale, f.sws_scale, "sws_scale"));
    }

    const Text& error() const { return error_; }
    const FfmpegFunctions& functions() const { return functions_; }

  private:
    template <typename Function>
    bool bind(Library which, Function*& function, const char* name) {
        if (libraries_[which]->bind(function, name)) {
            return true;
        }
        error_ = Text(kLibraryNames[which]) + " 没有 " + name;
        return false;
    }

    std::array<std::optional<SharedLibrary>, kLibraryCount> libraries_;
    FfmpegFunctions functions_{};
    Text error_;
};

const LoadedFfmpeg& loaded() {
    // Loaded for the rest of the process, never unloaded: an export may still run on another
    // thread at exit, and leak checkers can only name the allocations of loaded libraries.
    static const LoadedFfmpeg* const libraries = new LoadedFfmpeg();
    return *libraries;
}

}  // namespace

Text load_ffmpeg() {
    return loaded().error();
}

const FfmpegFunctions& ffmpeg() {
    return loaded().functions();
}
