/*
 * Decodes GIF frames with giflib's record-by-record calls, reading an in-memory copy through a
 * callback, and composes each image onto one persistent premultiplied canvas. GifFrames walks the
 * records: an extension sets the next image's control block or the loop count, and each image
 * descriptor disposes of the previous frame, draws the new one and returns a copy of the canvas.
 * Rewinding reopens giflib on the same bytes and resets the canvas and the disposal state, because
 * the reader only moves forward. gif_is_animated walks records the same way but skips image data,
 * stopping after the second image.
 */
#include "pictures/animation/gif_frames.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "pictures/limits.h"
#include "pictures/picture_refusal.h"

namespace {

// Far more than any real animation holds, each frame decoded again on every pass.
constexpr int kMaxFrames = 10000;

// The error code DGifCloseFile reports is dropped.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// The position in `bytes` that read_bytes has reached; giflib passes it back through UserData.
struct ByteReader {
    ByteView bytes;
    std::size_t at = 0;
};

int read_bytes(GifFileType* gif, GifByteType* into, int wanted) {
    auto* reader = static_cast<ByteReader*>(gif->UserData);
    // Clamped to the bytes left, so a read near the end returns fewer than wanted; a negative
    // request is treated as zero.
    const std::size_t count =
        std::min(std::size_t(std::max(wanted, 0)), reader->bytes.size() - reader->at);
    std::memcpy(into, reader->bytes.data() + reader->at, count);
    reader->at += count;
    return int(count);
}

GifFile open_gif(ByteReader& reader) {
    // Starting from byte 0 lets a rewind read the header again for DGifOpen.
    reader.at = 0;
    int error = 0;
    // The reader is handed over as user data, so it must outlive the returned file.
    return GifFile(DGifOpen(&reader, read_bytes, &error));
}

// Reads past the rest of the current extension or image data without decoding it.
bool skip_sub_blocks(GifFileType* gif, GifByteType* block,
                     int (*next)(GifFileType*, GifByteType**)) {
    // giflib sets block to null after the last sub-block, which ends the loop; a null first block
    // means there is nothing to skip.
    while (block != nullptr) {
        if (next(gif, &block) != GIF_OK) {
            return false;
        }
    }
    return true;
}

bool skip_image_data(GifFileType* gif) {
    int code_size = 0;
    GifByteType* block = nullptr;
    // The data is consumed, though not decoded, so the next record read starts after it.
    return DGifGetCode(gif, &code_size, &block) == GIF_OK &&
           skip_sub_blocks(gif, block, DGifGetCodeNext);
}

// What an image without a graphic control block is drawn by.
GraphicsControlBlock no_control() {
    // The zeroed delay gives 0 ms, which shown_duration_ms later turns into 100 ms.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    return control;
}

struct CanvasRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The part of a frame's rectangle that lies on the canvas.
CanvasRect on_canvas(const GifImageDesc& desc, PictureSize canvas) {
    // A frame at Left -5 and width 20 on a 10-wide canvas gives left 0 and right 10; a frame
    // wholly off the canvas gives an empty rectangle.
    return {std::clamp(desc.Left, 0, canvas.width), std::clamp(desc.Top, 0, canvas.height),
            std::clamp(desc.Left + desc.Width, 0, canvas.width),
            std::clamp(desc.Top + desc.Height, 0, canvas.height)};
}

std::optional<Pixels> copy_of(const Pixels& pixels) {
    // Same size and alpha kind; one memcpy of bytes_per_line times height covers the whole buffer.
    // Null when allocation fails.
    std::optional<Pixels> copy = Pixels::make(pixels.size(), pixels.alpha());
    if (copy) {
        std::memcpy(copy->bytes(), pixels.view().pixels,
                    pixels.bytes_per_line() * std::size_t(pixels.height()));
    }
    return copy;
}

// The order an image's rows come in: interlaced images in four passes.
std::vector<int> row_order(int height, bool interlaced) {
    std::vector<int> rows;
    // A negative height reserves nothing and gives an empty order.
    rows.reserve(std::size_t(std::max(height, 0)));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    // For height 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    constexpr std::array<int, 4> kFirst = {0, 4, 2, 1};
    constexpr std::array<int, 4> kStep = {8, 8, 4, 2};
    for (std::size_t pass = 0; pass < kFirst.size(); ++pass) {
        for (int y = kFirst[pass]; y < height; y += kStep[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

// Keeps the giflib handle open across next() calls so that each call decodes one image. The canvas
// carries earlier frames' pixels forward, and reader_ views bytes_, which is why bytes_ is
// declared first.
class GifFrames final : public FrameSequence {
  public:
    // `gif` has read `read` bytes of `bytes` so far.
    GifFrames(ByteBlock bytes, std::size_t read, GifFile gif, Pixels canvas)
        : bytes_(std::move(bytes)),
          reader_{view_of(bytes_), read},
          gif_(std::move(gif)),
          canvas_(std::move(canvas)) {
        // The handle was opened with a reader local to open_gif_frames; pointing UserData at the
        // member sends later reads to a live reader at the same position.
        gif_->UserData = &reader_;
        // The canvas starts fully transparent, so areas no frame draws stay transparent.
        clear(canvas_, {0, 0, canvas_.width(), canvas_.height()});
    }

    std::optional<AnimationFrame> next() override {
        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            // gif_ is null after a rewind whose reopen failed, and then every call returns
            // nothing.
            if (gif_ == nullptr || DGifGetRecordType(gif_.get(), &type) != GIF_OK) {
                return std::nullopt;
            }
            // An extension loops back for the next record; only an image returns a frame.
            if (type == EXTENSION_RECORD_TYPE) {
                if (!read_extension()) {
                    return std::nullopt;
                }
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                return read_image();
            } else {
                // A terminator or an unknown record ends the pass.
                return std::nullopt;
            }
        }
    }

    void rewind() override {
        gif_ = open_gif(reader_);
        clear(canvas_, {0, 0, canvas_.width(), canvas_.height()});
        // Without this, a canvas saved in the last pass would be restored over the new first
        // frame.
        saved_.reset();
        disposal_ = DISPOSAL_UNSPECIFIED;
        control_ = no_control();
        frames_read_ = 0;
    }

    // Asked for only after a pass ends, by which time a loop extension placed before the images
    // has set passes_.
    int loop_count() const override { return passes_; }

  private:
    // The graphic control block that leads the next image, and the loop count of the
    // application extension browsers honour.
    bool read_extension() {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif_.get(), &code, &block) != GIF_OK) {
            return false;
        }
        // block[0] is the sub-block's length, and a control block needs four bytes.
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
            DGifExtensionToGCB(block[0], block + 1, &control_);
        }
        // Only application extensions with one of these two 11-byte identifiers are read for a
        // loop count.
        const bool loop_extension = code == APPLICATION_EXT_FUNC_CODE && block != nullptr &&
                                    block[0] == 11 &&
                                    (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                                     std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
        if (!loop_extension) {
            return skip_sub_blocks(gif_.get(), block, DGifGetExtensionNext);
        }
        if (DGifGetExtensionNext(gif_.get(), &block) != GIF_OK) {
            return false;
        }
        // The data sub-block needs length at least 3 and sub-id 1, followed by a little-endian
        // 16-bit count.
        if (block != nullptr && block[0] >= 3 && block[1] == 1) {
            // The number of repeats after the first pass; none means for ever.
            const int repeats = block[2] | (block[3] << 8);
            // Repeats of 2 give 3 passes, the first plus two repeats.
            passes_ = repeats == 0 ? 0 : repeats + 1;
        }
        // Any further sub-blocks are skipped, so the next record read starts in the right place.
        return skip_sub_blocks(gif_.get(), block, DGifGetExtensionNext);
    }

    std::optional<AnimationFrame> read_image() {
        // The frame cap counts per pass, because rewind resets frames_read_.
        if (DGifGetImageDesc(gif_.get()) != GIF_OK || ++frames_read_ > kMaxFrames) {
            return std::nullopt;
        }
        const GifImageDesc desc = gif_->Image;
        const GraphicsControlBlock control = control_;
        control_ = no_control();  // it belongs to this image alone
        // The previous frame is disposed of first, so DISPOSE_PREVIOUS saves the canvas as it
        // stands after that disposal.
        dispose_of_previous();
        if (control.DisposalMode == DISPOSE_PREVIOUS) {
            saved_ = copy_of(canvas_);
            if (!saved_) {
                return std::nullopt;
            }
        }
        // NO_TRANSPARENT_COLOR matches no palette index, so with it every index inside the palette
        // is drawn.
        if (!draw(desc, control.TransparentColor)) {
            return std::nullopt;
        }
        // Disposal waits for the next image and applies to this frame's rectangle, so the returned
        // frame still shows what it drew.
        disposal_ = control.DisposalMode;
        disposed_rect_ = on_canvas(desc, canvas_.size());
        std::optional<Pixels> frame = copy_of(canvas_);
        if (!frame) {
            return std::nullopt;
        }
        // GIF delays are in hundredths of a second: a delay of 5 gives 50 ms.
        return AnimationFrame{std::move(*frame), control.DelayTime * 10};
    }

    void dispose_of_previous() {
        if (disposal_ == DISPOSE_BACKGROUND) {
            // Browsers clear to transparency, not to the background colour the file names.
            clear(canvas_, disposed_rect_);
        } else if (disposal_ == DISPOSE_PREVIOUS && saved_) {
            // The whole saved canvas comes back, and the copy is dropped so it is used only once.
            canvas_ = std::move(*saved_);
            saved_.reset();
        }
    }

    bool draw(const GifImageDesc& desc, int transparent) {
        // The image's own palette wins over the global one; with neither, nothing is drawn, but
        // the lines are still read.
        const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif_->SColorMap;
        // An empty image still has its data skipped, so the stream stays in step.
        if (desc.Width <= 0 || desc.Height <= 0) {
            return skip_image_data(gif_.get());
        }
        std::vector<GifByteType> line(std::size_t(desc.Width));
        const CanvasRect rect = on_canvas(desc, canvas_.size());
        // Every row is read, even off the canvas, because giflib hands lines out one after
        // another.
        for (const int y : row_order(desc.Height, desc.Interlace)) {
            if (DGifGetLine(gif_.get(), line.data(), desc.Width) != GIF_OK) {
                return false;
            }
            const int canvas_y = desc.Top + y;
            // Rows off the canvas are decoded and dropped.
            if (canvas_y < rect.top || canvas_y >= rect.bottom) {
                continue;
            }
            std::uint32_t* row = canvas_.row(canvas_y);
            for (int x = rect.left; x < rect.right; ++x) {
                // x covers only the on-canvas columns, so x - Left always falls within the line.
                const int index = line[std::size_t(x - desc.Left)];
                // An index past the palette is drawn as nothing, as a transparent one is.
                if (index == transparent || colours == nullptr || index >= colours->ColorCount) {
                    continue;
                }
                const GifColorType colour = colours->Colors[index];
                // An opaque colour is already premultiplied, so full alpha with the raw channels
                // fits the premultiplied canvas as 0xAARRGGBB.
                row[x] = 0xFF000000u | std::uint32_t(colour.Red) << 16 |
                         std::uint32_t(colour.Green) << 8 | colour.Blue;
            }
        }
        return true;
    }

    // The rectangle must lie within the canvas, as on_canvas and the full-canvas rectangles do.
    static void clear(Pixels& pixels, CanvasRect rect) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            std::fill(pixels.row(y) + rect.left, pixels.row(y) + rect.right, 0u);
        }
    }

    ByteBlock bytes_;  // what giflib reads, for as long as the sequence lives
    ByteReader reader_;
    GifFile gif_;
    Pixels canvas_;
    std::optional<Pixels> saved_;  // the canvas a frame disposed of by undoing it goes back to
    // How the frame last returned is to be disposed of, applied when the next image starts.
    int disposal_ = DISPOSAL_UNSPECIFIED;
    // That frame's on-canvas rectangle, the area DISPOSE_BACKGROUND clears.
    CanvasRect disposed_rect_;
    // The control block read since the last image, reset after each image.
    GraphicsControlBlock control_ = no_control();
    // Images read in this pass, checked against kMaxFrames.
    int frames_read_ = 0;
    int passes_ = 1;  // a file without a loop extension plays once
};

}  // namespace

bool gif_is_animated(ByteView bytes) {
    // Reads the caller's bytes directly; the reader lives only for this call.
    ByteReader reader{bytes};
    const GifFile gif = open_gif(reader);
    int images = 0;
    // Reading stops at the second image, since that settles the answer.
    while (gif != nullptr && images < 2) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK) {
            return false;
        }
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) != GIF_OK || !skip_image_data(gif.get())) {
                return false;
            }
            ++images;
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK ||
                !skip_sub_blocks(gif.get(), block, DGifGetExtensionNext)) {
                return false;
            }
        } else {
            // A terminator or an unknown record before a second image means the GIF is not
            // animated.
            break;
        }
    }
    return images >= 2;
}

std::unique_ptr<FrameSequence> open_gif_frames(ByteView bytes) {
    // Reading from a copy that GifFrames then owns lets the sequence outlive the caller's bytes.
    ByteBlock copy(bytes.begin(), bytes.end());
    ByteReader reader{view_of(copy)};
    GifFile gif = open_gif(reader);
    if (gif == nullptr) {
        refuse_picture("giflib: the animation does not open");
        return nullptr;
    }
    // SWidth and SHeight come from the screen descriptor that DGifOpen read.
    const PictureSize canvas{gif->SWidth, gif->SHeight};
    if (canvas.empty() ||
        std::uint64_t(canvas.width) * std::uint64_t(canvas.height) > kMaxAnimationCanvasPixels) {
        refuse_picture("size guard: a canvas of " + std::to_string(canvas.width) + " x " +
                       std::to_string(canvas.height) + " pixels");
        return nullptr;
    }
    std::optional<Pixels> pixels = Pixels::make(canvas, PixelAlpha::premultiplied);
    if (!pixels) {
        // An allocation failure returns null without a refusal message.
        return nullptr;
    }
    // The copy's buffer moves into the sequence with giflib's place in it.
    return std::make_unique<GifFrames>(std::move(copy), reader.at, std::move(gif),
                                       std::move(*pixels));
}
