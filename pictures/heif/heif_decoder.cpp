#include "pictures/heif/heif_decoder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "pictures/area_scaler.h"
#include "pictures/colour/colour_profile.h"
#include "pictures/colour/gamma_profile.h"
#include "pictures/heif/heif_declared_sizes.h"
#include "pictures/heif/heif_library.h"
#include "pictures/heif/hevc_grid.h"
#include "pictures/heif/hevc_grid_decoder.h"
#include "pictures/limits.h"
#include "pictures/picture_refusal.h"
#include "pictures/pixel_arithmetic.h"
#include "platform/log.h"

namespace {

// libheif's own bound on any image or tile side it reads from the file's boxes, so a claimed
// size it would allocate for is refused while the boxes are parsed. Wider than any camera's
// panorama; stated here so that a libheif with a looser default cannot raise it.
constexpr int kMaxSide = 1 << 15;

// Frees a libheif object with the function that `Release` names among libheif's.
template <auto Release>
struct Releaser {
    template <typename T>
    void operator()(T* object) const {
        (libheif().*Release)(object);
    }
};
using Context = std::unique_ptr<heif_context, Releaser<&HeifFunctions::heif_context_free>>;
using Handle =
    std::unique_ptr<heif_image_handle, Releaser<&HeifFunctions::heif_image_handle_release>>;
using Image = std::unique_ptr<heif_image, Releaser<&HeifFunctions::heif_image_release>>;
using Options =
    std::unique_ptr<heif_decoding_options, Releaser<&HeifFunctions::heif_decoding_options_free>>;

bool ok(const heif_error& error) {
    return error.code == heif_error_Ok;
}

// The same for a step the picture cannot do without: its failure is why the picture is refused.
bool done(const heif_error& error) {
    if (ok(error)) {
        return true;
    }
    if (picture_refusals_wanted()) {
        refuse_picture("libheif: " + Text(error.message != nullptr ? error.message : "failed"));
    }
    return false;
}

// The file's boxes read from `bytes` (not copied: they must outlive it) and its primary image.
struct Primary {
    Context context;
    Handle handle;
    PictureSize size;  // after the transformations
};

// Whether the sizes the file declares agree, so that no decoder allocates for a size the
// picture is not judged by.
bool sizes_agree(ByteView bytes) {
    if (bytes.empty()) {
        return false;
    }
    if (!heif_declared_sizes_agree(bytes)) {
        refuse_picture("structure check: the sizes the file declares do not agree");
        return false;
    }
    return true;
}

// The file's boxes read by libheif, once sizes_agree() has passed them.
std::optional<Primary> open_primary(ByteView bytes) {
    if (!load_libheif()) {
        refuse_picture(libheif_load_error());
        return std::nullopt;
    }
    Primary primary{Context(libheif().heif_context_alloc()), nullptr, {}};
    if (primary.context == nullptr) {
        return std::nullopt;
    }
    libheif().heif_context_set_maximum_image_size_limit(primary.context.get(), kMaxSide);
    if (!done(libheif().heif_context_read_from_memory_without_copy(
            primary.context.get(), bytes.data(), bytes.size(), nullptr))) {
        return std::nullopt;
    }
    heif_image_handle* handle = nullptr;
    if (!done(libheif().heif_context_get_primary_image_handle(primary.context.get(), &handle))) {
        return std::nullopt;
    }
    primary.handle.reset(handle);
    const int width = libheif().heif_image_handle_get_width(handle);
    const int height = libheif().heif_image_handle_get_height(handle);
    if (width <= 0 || height <= 0 ||
        std::uint64_t(width) * std::uint64_t(height) > kMaxPicturePixels) {
        refuse_picture_size(std::uint64_t(std::max(width, 0)), std::uint64_t(std::max(height, 0)));
        return std::nullopt;
    }
    primary.size = {width, height};
    return primary;
}

// The whole picture as interleaved 8-bit RGB or RGBA (not premultiplied unless the file says
// so), or nullptr when it does not decode to the size its handle promised.
Image decode_whole(const Primary& primary, bool alpha) {
    const Options options(libheif().heif_decoding_options_alloc());
    if (options == nullptr) {
        return nullptr;
    }
    options->ignore_transformations = 0;
    options->convert_hdr_to_8bit = 1;
    heif_image* decoded = nullptr;
    if (!done(libheif().heif_decode_image(
            primary.handle.get(), &decoded, heif_colorspace_RGB,
            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get()))) {
        return nullptr;
    }
    Image image(decoded);
    if (image == nullptr ||
        libheif().heif_image_get_width(image.get(), heif_channel_interleaved) !=
            primary.size.width ||
        libheif().heif_image_get_height(image.get(), heif_channel_interleaved) !=
            primary.size.height ||
        libheif().heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8) {
        return nullptr;
    }
    return image;
}

bool same(float a, double b) {
    return std::abs(double(a) - b) < 0.001;
}

// A profile for colour given as coded numbers (an nclx colr box, as AVIF encoders write it);
// empty for sRGB's own primaries, which need nothing.
ByteBlock coded_profile_of(const Primary& primary) {
    heif_color_profile_nclx* nclx = nullptr;
    if (!ok(libheif().heif_image_handle_get_nclx_color_profile(primary.handle.get(), &nclx))) {
        return {};
    }
    const std::unique_ptr<heif_color_profile_nclx,
                          Releaser<&HeifFunctions::heif_nclx_color_profile_free>>
        owned(nclx);
    const Chromaticities primaries{nclx->color_primary_white_x, nclx->color_primary_white_y,
                                   nclx->color_primary_red_x,   nclx->color_primary_red_y,
                                   nclx->color_primary_green_x, nclx->color_primary_green_y,
                                   nclx->color_primary_blue_x,  nclx->color_primary_blue_y};
    const bool srgb_primaries =
        same(nclx->color_primary_red_x, 0.64) && same(nclx->color_primary_red_y, 0.33) &&
        same(nclx->color_primary_green_x, 0.30) && same(nclx->color_primary_green_y, 0.60) &&
        same(nclx->color_primary_blue_x, 0.15) && same(nclx->color_primary_blue_y, 0.06);
    if (srgb_primaries) {
        return {};
    }
    return coded_colour_profile(primaries, nclx->transfer_characteristics);
}

// The colour profile of the file's colr box: an ICC profile (phones write Display P3 there) as
// it is, coded numbers made into one; empty when the picture is sRGB or says nothing.
ByteBlock colour_profile_of(const Primary& primary) {
    const heif_color_profile_type type =
        libheif().heif_image_handle_get_color_profile_type(primary.handle.get());
    if (type == heif_color_profile_type_nclx) {
        return coded_profile_of(primary);
    }
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) {
        return {};
    }
    ByteBlock profile(libheif().heif_image_handle_get_raw_color_profile_size(primary.handle.get()));
    if (profile.empty() || !ok(libheif().heif_image_handle_get_raw_color_profile(
                               primary.handle.get(), profile.data()))) {
        return {};
    }
    return profile;
}

// The path that decoded a picture, or why the tiled one left it to libheif, for the person who
// asks why a picture was slow or looks different.
void log_path(std::string_view path) {
    if (log_enabled(LogCategory::pictures)) {
        log_line(LogCategory::pictures, "HEIF: " + Text(path));
    }
}

// The whole picture decoded by libheif, then scaled to the box.
std::optional<Pixels> decode_with_libheif(ByteView bytes, PictureSize box) {
    const std::optional<Primary> primary = open_primary(bytes);
    if (!primary) {
        return std::nullopt;
    }
    const bool alpha = libheif().heif_image_handle_has_alpha_channel(primary->handle.get()) != 0;
    const Image image = decode_whole(*primary, alpha);
    if (image == nullptr) {
        return std::nullopt;
    }
    int stride = 0;
    std::uint8_t* pixels =
        libheif().heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    const std::size_t width = static_cast<std::size_t>(primary->size.width);
    const std::size_t channels = alpha ? 4 : 3;
    if (pixels == nullptr || stride <= 0 || std::size_t(stride) < width * channels) {
        return std::nullopt;
    }
    std::optional<Pixels> scaled =
        Pixels::make(box, alpha ? PixelAlpha::premultiplied : PixelAlpha::opaque);
    if (!scaled) {
        return std::nullopt;
    }
    AreaScaler scaler(primary->size.width, primary->size.height, box.width, box.height,
                      scaled->bytes(), scaled->bytes_per_line(),
                      alpha ? AreaScaler::Layout::premultiplied_rgba : AreaScaler::Layout::rgb);
    const bool premultiply = alpha && libheif().heif_image_is_premultiplied_alpha(image.get()) == 0;
    for (int y = 0; y < primary->size.height; ++y) {
        std::uint8_t* row = pixels + std::size_t(y) * std::size_t(stride);
        if (premultiply) {
            premultiply_rgba_row(row, width);
        }
        scaler.push_row(row);
    }
    if (!scaler.complete()) {
        return std::nullopt;
    }
    SrgbConversion(view_of(colour_profile_of(*primary)), StoredColour::rgb).apply(*scaled);
    return scaled;
}

// A grid of HEVC tiles decoded tile by tile into the box; a failure of kind `refused` for a
// hostile file, any other when libheif is to decode it instead.
Result<Pixels> decode_tiled(ByteView bytes, PictureSize box) {
    Result<HevcGrid> grid = hevc_grid_of(bytes);
    if (!grid) {
        return grid.failure();
    }
    Result<Pixels> scaled = decode_hevc_grid(*grid, box);
    if (scaled) {
        SrgbConversion(view_of(grid->icc_profile), StoredColour::rgb).apply(*scaled);
    }
    return scaled;
}

}  // namespace

PictureSize heif_picture_size(ByteView bytes) {
    if (!sizes_agree(bytes)) {
        return {};
    }
    const std::optional<Primary> primary = open_primary(bytes);
    return primary ? primary->size : PictureSize();
}

std::optional<Pixels> decode_heif_pixels(ByteView bytes, PictureSize box) {
    if (!decodable_box(box) || !sizes_agree(bytes)) {
        return std::nullopt;
    }
    Result<Pixels> tiled = decode_tiled(bytes, box);
    if (tiled) {
        log_path("tiles decoded by FFmpeg's HEVC decoder");
        return std::move(tiled).value();
    }
    if (tiled.failure().kind == FailureKind::refused) {
        refuse_picture("structure check: " + tiled.failure().detail);
        return std::nullopt;
    }
    log_path("decoded whole by libheif: " + tiled.failure().detail);
    return decode_with_libheif(bytes, box);
}
