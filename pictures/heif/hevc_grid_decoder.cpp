#include "pictures/heif/hevc_grid_decoder.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "pictures/area_scaler.h"
#include "pictures/heif/yuv_rows.h"
#include "pictures/jpeg/exif_orientation.h"
#include "pictures/upright_pixels.h"
#include "pictures/video/ffmpeg_handles.h"

namespace {

// Workers beyond this gain nothing on a phone photo's six or eight rows of tiles.
constexpr unsigned kMostWorkers = 8;

Failure tile_failure(Text why) {
    return make_failure(FailureKind::not_a_picture, {}, std::move(why));
}

// One worker's HEVC decoder, set up once with the tiles' shared configuration and fed one tile
// after another; every tile is a picture of its own.
class TileDecoder {
  public:
    static Result<TileDecoder> open(const HevcGrid& grid) {
        const AVCodec* codec = ffmpeg().avcodec_find_decoder(AV_CODEC_ID_HEVC);
        if (codec == nullptr) {
            return make_failure(FailureKind::library_missing, {}, "FFmpeg has no HEVC decoder");
        }
        FfmpegCodec context(ffmpeg().avcodec_alloc_context3(codec));
        FfmpegPacket packet(ffmpeg().av_packet_alloc());
        if (context == nullptr || packet == nullptr) {
            return tile_failure("no memory for the HEVC decoder");
        }
        const ByteView configuration = grid.configuration;
        // The decoder reads the configuration as the container's (hvcC), padded as its input
        // always is; it frees it with the context.
        auto* extradata = static_cast<std::uint8_t*>(
            ffmpeg().av_mallocz(configuration.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (extradata == nullptr) {
            return tile_failure("no memory for the HEVC decoder");
        }
        std::memcpy(extradata, configuration.data(), configuration.size());
        context->extradata = extradata;
        context->extradata_size = int(configuration.size());
        // The tiles already keep every core busy, one worker each.
        context->thread_count = 1;
        // A damaged tile fails instead of being concealed, so libheif gets to judge the file.
        context->err_recognition |= AV_EF_EXPLODE;
        if (const int opened = ffmpeg().avcodec_open2(context.get(), codec, nullptr); opened < 0) {
            return tile_failure("the HEVC decoder did not open: " + ffmpeg_error(opened));
        }
        return TileDecoder(std::move(context), std::move(packet), grid);
    }

    // Decodes the tile made of `pieces` into `frame`.
    Done decode(const std::vector<ByteView>& pieces, AVFrame* frame) {
        buffer_.clear();
        for (const ByteView piece : pieces) {
            buffer_.insert(buffer_.end(), piece.begin(), piece.end());
        }
        if (!whole_nal_units(view_of(buffer_)) || buffer_.size() > std::size_t(INT32_MAX / 2)) {
            return tile_failure("a tile's NAL units run past its end");
        }
        const int size = int(buffer_.size());
        buffer_.resize(buffer_.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        packet_->data = buffer_.data();
        packet_->size = size;
        int status = ffmpeg().avcodec_send_packet(context_.get(), packet_.get());
        packet_->data = nullptr;
        packet_->size = 0;
        if (status >= 0) {
            status = ffmpeg().avcodec_receive_frame(context_.get(), frame);
            if (status == AVERROR(EAGAIN)) {
                // Held back for pictures to follow: drained, and the decoder made ready for
                // the next tile.
                ffmpeg().avcodec_send_packet(context_.get(), nullptr);
                status = ffmpeg().avcodec_receive_frame(context_.get(), frame);
                ffmpeg().avcodec_flush_buffers(context_.get());
            }
        }
        if (status < 0) {
            return tile_failure("a tile did not decode: " + ffmpeg_error(status));
        }
        if (frame->width != tile_.width || frame->height != tile_.height ||
            (frame->format != AV_PIX_FMT_YUV420P && frame->format != AV_PIX_FMT_YUVJ420P) ||
            frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT) != 0) {
            return tile_failure("a tile decoded to another picture than its properties say");
        }
        return {};
    }

  private:
    TileDecoder(FfmpegCodec context, FfmpegPacket packet, const HevcGrid& grid)
        : context_(std::move(context)),
          packet_(std::move(packet)),
          nal_length_size_(std::size_t(grid.nal_length_size)),
          tile_(grid.tile) {}

    // Whether the data is NAL units after their lengths, the last ending where the data does.
    bool whole_nal_units(ByteView data) const {
        if (data.empty()) {
            return false;
        }
        while (!data.empty()) {
            if (data.size() < nal_length_size_) {
                return false;
            }
            std::size_t length = 0;
            for (std::size_t i = 0; i < nal_length_size_; ++i) {
                length = length << 8 | data[i];
            }
            data = data.subspan(nal_length_size_);
            if (length == 0 || length > data.size()) {
                return false;
            }
            data = data.subspan(length);
        }
        return true;
    }

    FfmpegCodec context_;
    FfmpegPacket packet_;
    ByteBlock buffer_;
    std::size_t nal_length_size_;
    PictureSize tile_;
};

// The rows of the cropped picture that tile row `row` holds: [first, end), empty when the crop
// leaves none of it.
AreaScaler::Band band_of(const HevcGrid& grid, int row) {
    const int top = std::max(row * grid.tile.height, grid.crop.top);
    const int bottom = std::min((row + 1) * grid.tile.height, grid.crop.top + grid.crop.height);
    return {top - grid.crop.top, std::max(bottom, top) - grid.crop.top};
}

// Everything the workers share: the next tile row to take, the bands' scalers, the first
// failure.
class GridRun {
  public:
    GridRun(const HevcGrid& grid, std::vector<std::optional<AreaScaler>>& scalers)
        : grid_(grid), scalers_(scalers), converter_(grid.coding) {}

    // Takes tile rows until none is left or one has failed.
    void work() {
        try {
            work_rows();
        } catch (const std::bad_alloc&) {
            fail(tile_failure("no memory for a row of tiles"));
        }
    }

    std::optional<Failure> failure() const { return failure_; }

  private:
    void work_rows() {
        Result<TileDecoder> decoder = TileDecoder::open(grid_);
        if (!decoder) {
            fail(decoder.failure());
            return;
        }
        const int first_column = grid_.crop.left / grid_.tile.width;
        const int end_column = (grid_.crop.left + grid_.crop.width - 1) / grid_.tile.width + 1;
        std::vector<FfmpegFrame> frames;
        for (int column = first_column; column < end_column; ++column) {
            frames.emplace_back(ffmpeg().av_frame_alloc());
            if (frames.back() == nullptr) {
                throw std::bad_alloc();
            }
        }
        ByteBlock rgb(std::size_t(grid_.crop.width) * 3);
        for (int row = next_row_++; row < grid_.rows && !failed_; row = next_row_++) {
            const AreaScaler::Band band = band_of(grid_, row);
            if (band.first_row == band.end_row) {
                continue;
            }
            for (int column = first_column; column < end_column; ++column) {
                const std::size_t tile =
                    std::size_t(row) * std::size_t(grid_.columns) + std::size_t(column);
                if (Done decoded = decoder->decode(
                        grid_.tiles[tile], frames[std::size_t(column - first_column)].get());
                    !decoded) {
                    fail(decoded.failure());
                    return;
                }
            }
            push_band(row, band, frames, first_column, rgb);
        }
    }

    // Each row of the band made RGB across the row's tiles and handed to the band's scaler.
    void push_band(int row, AreaScaler::Band band, const std::vector<FfmpegFrame>& frames,
                   int first_column, ByteBlock& rgb) {
        AreaScaler& scaler = *scalers_[std::size_t(row)];
        const int tile_width = grid_.tile.width;
        for (int y = band.first_row; y < band.end_row; ++y) {
            const int in_tile = y + grid_.crop.top - row * grid_.tile.height;
            std::uint8_t* out = rgb.data();
            for (std::size_t i = 0; i < frames.size(); ++i) {
                const AVFrame& frame = *frames[i];
                const int tile_left = (first_column + int(i)) * tile_width;
                const int from = std::max(grid_.crop.left, tile_left) - tile_left;
                const int to =
                    std::min(grid_.crop.left + grid_.crop.width, tile_left + tile_width) -
                    tile_left;
                converter_.convert(frame.data[0] + std::ptrdiff_t(in_tile) * frame.linesize[0],
                                   frame.data[1] + std::ptrdiff_t(in_tile / 2) * frame.linesize[1],
                                   frame.data[2] + std::ptrdiff_t(in_tile / 2) * frame.linesize[2],
                                   from, to - from, 1, out);
                out += std::size_t(to - from) * 3;
            }
            scaler.push_row(rgb.data());
        }
    }

    void fail(Failure failure) {
        const std::lock_guard lock(mutex_);
        if (!failure_) {
            failure_ = std::move(failure);
        }
        failed_ = true;
    }

    const HevcGrid& grid_;
    std::vector<std::optional<AreaScaler>>& scalers_;
    const YuvToRgb converter_;
    std::atomic<int> next_row_ = 0;
    std::atomic<bool> failed_ = false;
    std::mutex mutex_;
    std::optional<Failure> failure_;
};

// Runs `run` on this thread and on as many others as there are cores (and rows) for; with no
// thread to be had, on this one alone.
void run_on_every_core(GridRun& run, int rows) {
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    const unsigned workers = std::min({cores, unsigned(rows), kMostWorkers});
    std::vector<std::jthread> others;
    try {
        for (unsigned i = 1; i < workers; ++i) {
            others.emplace_back([&run] { run.work(); });
        }
    } catch (const std::system_error&) {
        // Fewer helpers: the rows are shared out among those there are.
    }
    run.work();
}

}  // namespace

Result<Pixels> decode_hevc_grid(const HevcGrid& grid, PictureSize box) {
    if (Text error = load_ffmpeg_codecs(); !error.empty()) {
        return make_failure(FailureKind::library_missing, {}, std::move(error));
    }
    const int swaps = int(
        std::count_if(grid.orientations.begin(), grid.orientations.end(), orientation_swaps_sides));
    const PictureSize stored_box = swaps % 2 == 1 ? box.transposed() : box;
    std::optional<Pixels> scaled = Pixels::make(stored_box);
    if (!scaled) {
        return tile_failure("no memory for the box");
    }
    std::vector<std::optional<AreaScaler>> scalers(std::size_t(grid.rows));
    for (int row = 0; row < grid.rows; ++row) {
        const AreaScaler::Band band = band_of(grid, row);
        if (band.first_row < band.end_row) {
            scalers[std::size_t(row)].emplace(
                grid.crop.width, grid.crop.height, stored_box.width, stored_box.height,
                scaled->bytes(), scaled->bytes_per_line(), AreaScaler::Layout::rgb, band);
        }
    }
    GridRun run(grid, scalers);
    run_on_every_core(run, grid.rows);
    if (const std::optional<Failure> failure = run.failure()) {
        return *failure;
    }
    std::vector<AreaScaler*> bands;
    for (std::optional<AreaScaler>& scaler : scalers) {
        if (scaler) {
            bands.push_back(&*scaler);
        }
    }
    if (!AreaScaler::join_bands(bands)) {
        return tile_failure("the tiles did not fill the picture");
    }
    for (const int orientation : grid.orientations) {
        scaled = stand_upright(std::move(*scaled), orientation);
        if (!scaled) {
            return tile_failure("no memory for the turned box");
        }
    }
    return std::move(*scaled);
}
