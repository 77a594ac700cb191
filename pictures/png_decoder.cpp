#include "pictures/png_decoder.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <png.h>

#include "pictures/area_scaler.h"
#include "pictures/colour/colour_profile.h"
#include "pictures/colour/gamma_profile.h"
#include "pictures/limits.h"
#include "pictures/picture_file.h"
#include "pictures/picture_refusal.h"
#include "pictures/pixel_arithmetic.h"

namespace {

// Bounds libpng's own row buffers (up to eight bytes a pixel, a few rows).
constexpr png_uint_32 kMaxSide = png_uint_32{1} << 17;
// An interlaced picture's even rows are complete only after the sixth of its seven passes, so
// they are kept until the seventh brings the odd rows between them.
constexpr std::uint64_t kMaxInterlacedBytes = std::uint64_t{128} << 20;
// Any one chunk, and anything inflated from one (a colour profile), is at most this big: a
// chunk claiming more refuses the picture instead of allocating it.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t{8} << 20;
// Ancillary chunks kept in memory; more are dropped.
constexpr png_uint_32 kMaxKeptChunks = 128;
// Texts are never shown, so they are skipped unread rather than inflated.
constexpr png_byte kSkippedChunks[] = {'t', 'E',  'X', 't', '\0', 'z', 'T', 'X',
                                       't', '\0', 'i', 'T', 'X',  't', '\0'};

// Apart from the jump, so that its text is gone before the jump skips every destructor.
void refuse_with(png_const_charp message) {
    if (picture_refusals_wanted()) {
        refuse_picture("libpng: " + Text(message != nullptr ? message : "failed"));
    }
}

[[noreturn]] void jump_out(png_structp png, png_const_charp message) {
    refuse_with(message);
    png_longjmp(png, 1);
}

// Warnings (a damaged ancillary chunk, trailing data) are tolerated silently.
void stay_silent(png_structp, png_const_charp) {}

struct MemorySource {
    ByteView bytes;
    std::size_t read = 0;
};

void read_from_memory(png_structp png, png_bytep out, std::size_t count) {
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->read) {
        png_error(png, "truncated");
    }
    std::memcpy(out, source->bytes.data() + source->read, count);
    source->read += count;
}

// Owns libpng's read and info structures for one picture.
class PngReader {
  public:
    PngReader()
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jump_out, stay_silent)),
          info_(png_ == nullptr ? nullptr : png_create_info_struct(png_)) {}
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Runs `step`, which calls into libpng, and tells whether it ran to its end. A libpng error
    // comes back here by longjmp, so `step` and everything it calls keep only trivially
    // destructible locals: no destructor can be skipped.
    bool run(auto&& step) {
        if (setjmp(png_jmpbuf(png_)) != 0) {
            return false;
        }
        step();
        return true;
    }

    bool open(ByteView bytes) {
        source_.bytes = bytes;
        return open_with([&] { png_set_read_fn(png_, &source_, read_from_memory); });
    }

    // Reads the picture from the file as it decodes, a buffer at a time.
    bool open(std::FILE* file) {
        return open_with([&] { png_init_io(png_, file); });
    }

    png_structp png() { return png_; }
    png_infop info() { return info_; }

  private:
    bool open_with(auto&& set_source) {
        if (png_ == nullptr || info_ == nullptr) {
            return false;
        }
        return run([&] {
            set_source();
            png_set_user_limits(png_, kMaxSide, kMaxSide);
            png_set_chunk_malloc_max(png_, kMaxChunkBytes);
            png_set_chunk_cache_max(png_, kMaxKeptChunks);
            png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                                        sizeof kSkippedChunks / 5);
            png_read_info(png_, info_);
        });
    }

    png_structp png_;
    png_infop info_;
    MemorySource source_;
};

bool transparent(png_structp png, png_infop info) {
    return (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 ||
           png_get_valid(png, info, PNG_INFO_tRNS) != 0;
}

bool interlaced(png_structp png, png_infop info) {
    return png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
}

std::uint64_t pixels_of(png_structp png, png_infop info) {
    return std::uint64_t{png_get_image_width(png, info)} * png_get_image_height(png, info);
}

// What the kept even rows of an interlaced picture take.
std::uint64_t interlaced_bytes(png_structp png, png_infop info) {
    const std::uint64_t channels = transparent(png, info) ? 4 : 3;
    const std::uint64_t even_rows = (std::uint64_t{png_get_image_height(png, info)} + 1) / 2;
    return std::uint64_t{png_get_image_width(png, info)} * channels * even_rows;
}

bool affordable(png_structp png, png_infop info) {
    const std::uint64_t pixels = pixels_of(png, info);
    if (pixels == 0 || pixels > kMaxPicturePixels) {
        refuse_picture_size(png_get_image_width(png, info), png_get_image_height(png, info));
        return false;
    }
    if (interlaced(png, info) && interlaced_bytes(png, info) > kMaxInterlacedBytes) {
        refuse_picture("size guard: an interlaced picture this large would need " +
                       std::to_string(interlaced_bytes(png, info) >> 20) + " MB of rows");
        return false;
    }
    return true;
}

bool grey(png_structp png, png_infop info) {
    return (png_get_color_type(png, info) & PNG_COLOR_MASK_COLOR) == 0;
}

std::optional<Chromaticities> chromaticities_of(png_structp png, png_infop info) {
    Chromaticities c{};
    if (png_get_cHRM(png, info, &c.white_x, &c.white_y, &c.red_x, &c.red_y, &c.green_x, &c.green_y,
                     &c.blue_x, &c.blue_y) == 0) {
        return std::nullopt;
    }
    return c;
}

bool near_srgb(const Chromaticities& c) {
    const double srgb[] = {0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    const double given[] = {c.white_x, c.white_y, c.red_x,  c.red_y,
                            c.green_x, c.green_y, c.blue_x, c.blue_y};
    for (int i = 0; i < 8; ++i) {
        if (std::abs(given[i] - srgb[i]) > 0.01) {
            return false;
        }
    }
    return true;
}

// The profile the picture's colour chunks describe. An sRGB chunk means sRGB; an embedded
// profile comes as it is; a gamma (with primaries perhaps) makes one, except the 1/2.2 that most
// programs write for plain sRGB pictures, which is shown as sRGB like a picture that says
// nothing.
ByteBlock colour_profile_of(png_structp png, png_infop info) {
    if (png_get_valid(png, info, PNG_INFO_sRGB) != 0) {
        return {};
    }
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length) != 0 &&
        profile != nullptr) {
        return ByteBlock(profile, profile + length);
    }
    png_fixed_point file_gamma = 0;
    if (png_get_gAMA_fixed(png, info, &file_gamma) == 0) {
        return {};
    }
    const std::optional<Chromaticities> primaries = chromaticities_of(png, info);
    constexpr png_fixed_point kOneOver22 = 45455;
    constexpr png_fixed_point kNearby = 500;
    if (std::abs(file_gamma - kOneOver22) <= kNearby && (!primaries || near_srgb(*primaries))) {
        return {};
    }
    return gamma_profile(file_gamma / 100000.0, primaries, grey(png, info));
}

struct RowTarget {
    AreaScaler* scaler;
    png_uint_32 width;
    bool premultiplied;
};

void push(const RowTarget& target, std::uint8_t* row) {
    if (target.premultiplied) {
        premultiply_rgba_row(row, target.width);
    }
    target.scaler->push_row(row);
}

// Reads every row into the scaler. With interlacing, libpng fills each row a pass at a time and
// leaves rows outside the current pass untouched; the first six passes touch only even rows, so
// those are kept in `even_rows` and an odd row, complete in the seventh pass alone, needs only
// `row`. Only trivially destructible locals: see `PngReader::run`.
void read_rows(png_structp png, png_uint_32 height, int passes, std::size_t row_bytes,
               std::uint8_t* row, std::uint8_t* even_rows, const RowTarget& target) {
    for (int pass = 0; pass < passes; ++pass) {
        const bool last = pass == passes - 1;
        for (png_uint_32 y = 0; y < height; ++y) {
            std::uint8_t* into =
                passes > 1 && y % 2 == 0 ? even_rows + std::size_t{y / 2} * row_bytes : row;
            png_read_row(png, into, nullptr);
            if (last) {
                push(target, into);
            }
        }
    }
}

std::optional<Pixels> decode_for_box(PngReader& reader, PictureSize box) {
    png_structp png = reader.png();
    png_infop info = reader.info();
    if (!affordable(png, info)) {
        return std::nullopt;
    }
    const bool alpha = transparent(png, info);
    const SrgbConversion conversion(view_of(colour_profile_of(png, info)),
                                    grey(png, info) ? StoredColour::grey : StoredColour::rgb);
    int passes = 1;
    if (!reader.run([&] {
            // Everything arrives as 8-bit RGB or RGBA: palettes and grey expanded, a
            // transparent colour turned into alpha, 16-bit channels rounded.
            png_set_expand(png);
            png_set_scale_16(png);
            png_set_gray_to_rgb(png);
            passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
        })) {
        return std::nullopt;
    }
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const std::size_t channels = alpha ? 4 : 3;
    const std::size_t row_bytes = std::size_t{width} * channels;
    if (png_get_rowbytes(png, info) != row_bytes) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> row(row_bytes);
    std::vector<std::uint8_t> even_rows(passes > 1 ? row_bytes * ((height + 1) / 2) : 0);
    std::optional<Pixels> scaled =
        Pixels::make(box, alpha ? PixelAlpha::premultiplied : PixelAlpha::opaque);
    if (!scaled) {
        return std::nullopt;
    }
    AreaScaler scaler(static_cast<int>(width), static_cast<int>(height), box.width, box.height,
                      scaled->bytes(), scaled->bytes_per_line(),
                      alpha ? AreaScaler::Layout::premultiplied_rgba : AreaScaler::Layout::rgb);
    const RowTarget target{&scaler, width, alpha};
    if (!reader.run([&] {
            read_rows(png, height, passes, row_bytes, row.data(), even_rows.data(), target);
        }) ||
        !scaler.complete()) {
        return std::nullopt;
    }
    conversion.apply(*scaled);
    return scaled;
}

}  // namespace

PictureSize png_picture_size(ByteView bytes) {
    PngReader reader;
    if (!reader.open(bytes) || !affordable(reader.png(), reader.info())) {
        return {};
    }
    return {static_cast<int>(png_get_image_width(reader.png(), reader.info())),
            static_cast<int>(png_get_image_height(reader.png(), reader.info()))};
}

std::optional<Pixels> decode_png_pixels(ByteView bytes, PictureSize box) {
    if (!decodable_box(box)) {
        return std::nullopt;
    }
    PngReader reader;
    if (!reader.open(bytes)) {
        return std::nullopt;
    }
    return decode_for_box(reader, box);
}

std::optional<Pixels> decode_png_file_pixels(const ReadableFile& file, PictureSize box) {
    if (!decodable_box(box)) {
        return std::nullopt;
    }
    return decode_picture_file(file, [&](std::FILE* stream) -> std::optional<Pixels> {
        PngReader reader;
        if (!reader.open(stream)) {
            return std::nullopt;
        }
        return decode_for_box(reader, box);
    });
}
