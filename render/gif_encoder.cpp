// Made with FFmpeg's own filters and GIF encoder rather than libimagequant and a GIF writer:
// palettegen counts the colours of every frame (the first reading of the clip) and paletteuse maps
// each frame to them (the second). Its rectangle mode re-maps only the rectangle that changed
// since the frame before, so the dithering of the picture above a running ticker never changes
// and cannot flicker; the GIF encoder then codes only that rectangle, with the pixels that did
// not change transparent. A still picture costs its bytes once and every further frame only its
// ticker rows. FFmpeg is there for MP4 already; a second quantiser and a GIF writer of
// our own for the changed rectangles would add code without a gain.
#include "render/gif_encoder.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "frame/frame_layout.h"
#include "render/clip_frames.h"
#include "render/ffmpeg_video_file.h"

namespace {

// Counts the colours of every frame; out comes the palette, as a 16 x 16 picture.
constexpr const char* kPaletteFilters = "[frames]palettegen=stats_mode=full[out]";
// Bayer's ordered dithering: every pixel is dithered by its place alone, so the ticker's band
// comes out the same around each new letter and codes small, where error diffusion scatters it
// differently in every frame (an 8-second clip came out about a tenth larger with it).
constexpr const char* kMappingFilters =
    "[frames][palette]paletteuse=dither=bayer:bayer_scale=3:diff_mode=rectangle[out]";

// The sources, in the order the graphs are built with them.
constexpr std::size_t kFrames = 0;
constexpr std::size_t kPalette = 1;

struct Source {
    const char* name;
    int width;
    int height;
};

// A graph of FFmpeg's filters fed RGB32 pictures at the clip's rate by named sources.
class FilterGraph {
  public:
    // `filters` reads the sources by their names and writes "out".
    Text build(const char* filters, std::initializer_list<Source> sources) {
        graph_.reset(ffmpeg().avfilter_graph_alloc());
        if (graph_ == nullptr) {
            return "内存不足";
        }
        sources_.clear();
        FfmpegFilterInOut source_ends;
        for (const Source& source : sources) {
            const std::string arguments =
                "video_size=" + std::to_string(source.width) + "x" + std::to_string(source.height) +
                ":pix_fmt=" + ffmpeg().av_get_pix_fmt_name(AV_PIX_FMT_RGB32) + ":time_base=1/" +
                std::to_string(kClipFramesPerSecond) + ":pixel_aspect=1/1";
            AVFilterContext* filter = nullptr;
            const int error = ffmpeg().avfilter_graph_create_filter(
                &filter, ffmpeg().avfilter_get_by_name("buffer"), source.name, arguments.c_str(),
                nullptr, graph_.get());
            if (error < 0) {
                return "无法准备调色板：" + ffmpeg_error(error);
            }
            sources_.push_back(filter);
            source_ends.reset(labelled(source.name, filter, source_ends.release()));
            if (source_ends == nullptr) {
                return "内存不足";
            }
        }
        int error = ffmpeg().avfilter_graph_create_filter(
            &out_, ffmpeg().avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
            graph_.get());
        if (error < 0) {
            return "无法准备调色板：" + ffmpeg_error(error);
        }
        FfmpegFilterInOut sink_end(labelled("out", out_, nullptr));
        if (sink_end == nullptr) {
            return "内存不足";
        }
        AVFilterInOut* inputs = sink_end.release();
        AVFilterInOut* outputs = source_ends.release();
        error =
            ffmpeg().avfilter_graph_parse_ptr(graph_.get(), filters, &inputs, &outputs, nullptr);
        sink_end.reset(inputs);
        source_ends.reset(outputs);
        if (error >= 0) {
            error = ffmpeg().avfilter_graph_config(graph_.get(), nullptr);
        }
        return error < 0 ? "无法准备调色板：" + ffmpeg_error(error) : Text();
    }

    // Hands `frame` (null: the end) to source `index` of those the graph was built with.
    Text put(std::size_t index, const AVFrame* frame) {
        // Pushed through at once: a queue in front of palettegen would hold the whole clip.
        const int error = ffmpeg().av_buffersrc_add_frame_flags(
            sources_.at(index), const_cast<AVFrame*>(frame),
            AV_BUFFERSRC_FLAG_KEEP_REF | AV_BUFFERSRC_FLAG_PUSH);
        return error < 0 ? ffmpeg_error(error) : Text();
    }

    // The next frame out, or null when none is ready yet (or ever will be): `error` tells which
    // is a failure.
    FfmpegFrame take(Text& error) {
        FfmpegFrame frame(ffmpeg().av_frame_alloc());
        if (frame == nullptr) {
            error = "内存不足";
            return nullptr;
        }
        const int got = ffmpeg().av_buffersink_get_frame(out_, frame.get());
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
            return nullptr;
        }
        if (got < 0) {
            error = ffmpeg_error(got);
            return nullptr;
        }
        return frame;
    }

  private:
    // `filter`'s only pad under `label`, put in front of `next`; null when out of memory (then
    // `next` is freed).
    static AVFilterInOut* labelled(const char* label, AVFilterContext* filter,
                                   AVFilterInOut* next) {
        AVFilterInOut* end = ffmpeg().avfilter_inout_alloc();
        char* name = ffmpeg().av_strdup(label);
        if (end == nullptr || name == nullptr) {
            ffmpeg().av_free(name);
            ffmpeg().avfilter_inout_free(&end);
            ffmpeg().avfilter_inout_free(&next);
            return nullptr;
        }
        end->name = name;
        end->filter_ctx = filter;
        end->pad_idx = 0;
        end->next = next;
        return end;
    }

    FfmpegFilterGraph graph_;
    std::vector<AVFilterContext*> sources_;
    AVFilterContext* out_ = nullptr;
};

// The frame's pixels as FFmpeg's frame, borrowed: the filters copy what they keep.
FfmpegFrame borrowed(const PixelView& picture, int index) {
    FfmpegFrame frame(ffmpeg().av_frame_alloc());
    if (frame != nullptr) {
        // FFmpeg's RGB32 is the frame's own layout: 32-bit words in native byte order, alpha in
        // the top byte.
        frame->format = AV_PIX_FMT_RGB32;
        frame->width = picture.width;
        frame->height = picture.height;
        frame->data[0] =
            const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(picture.pixels));
        frame->linesize[0] = int(picture.stride * sizeof(std::uint32_t));
        frame->pts = index;
    }
    return frame;
}

class GifEncoder : public ClipEncoder {
  public:
    int passes() const override { return 2; }

    Text open(const std::string& path) override {
        // The muxer's loop count 0 is the loop-for-ever block.
        const Text error = file_.open(
            path, {"gif", "gif", AV_PIX_FMT_PAL8, kFrameWidth, kFrameHeight, {}, {{"loop", "0"}}});
        return error.empty()
                   ? graph_.build(kPaletteFilters, {{"frames", kFrameWidth, kFrameHeight}})
                   : error;
    }

    Text add(int pass, int index, const PixelView& picture) override {
        const FfmpegFrame frame = borrowed(picture, index);
        if (frame == nullptr) {
            return "内存不足";
        }
        const Text error = graph_.put(kFrames, frame.get());
        return error.empty() && pass == 1 ? code_mapped() : error;
    }

    Text end_pass(int pass) override {
        Text error = graph_.put(kFrames, nullptr);
        if (!error.empty()) {
            return error;
        }
        if (pass == 1) {
            error = code_mapped();
            return error.empty() ? file_.finish() : error;
        }
        const FfmpegFrame palette = graph_.take(error);
        if (palette == nullptr) {
            return error.empty() ? "无法生成调色板" : error;
        }
        error = graph_.build(kMappingFilters,
                             {{"frames", kFrameWidth, kFrameHeight}, {"palette", 16, 16}});
        if (!error.empty()) {
            return error;
        }
        // The palette holds for every frame: it is given at the clip's start and then ends.
        palette->pts = 0;
        error = graph_.put(kPalette, palette.get());
        return error.empty() ? graph_.put(kPalette, nullptr) : error;
    }

  private:
    // Codes every mapped frame the filters have ready.
    Text code_mapped() {
        Text error;
        while (const FfmpegFrame mapped = graph_.take(error)) {
            error = file_.add(mapped.get());
            if (!error.empty()) {
                return error;
            }
        }
        return error;
    }

    FilterGraph graph_;
    FfmpegVideoFile file_;
};

}  // namespace

std::unique_ptr<ClipEncoder> make_gif_encoder() {
    return std::make_unique<GifEncoder>();
}
