#include "pictures/jpeg/jpeg_box_decoder.h"
#include "pictures/jpeg/jpeg_box_decoder_internal.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared before it
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "pictures/area_scaler.h"
#include "pictures/colour/colour_profile.h"
#include "pictures/jpeg/exif_orientation.h"
#include "pictures/jpeg/jpeg_range_source.h"
#include "pictures/jpeg/jpeg_restart_split.h"
#include "pictures/jpeg/jpeg_sequential_source.h"
#include "pictures/limits.h"
#include "pictures/picture_file.h"
#include "pictures/picture_refusal.h"
#include "pictures/pixel_arithmetic.h"
#include "pictures/upright_pixels.h"

namespace {

// Progressive and multi-scan files keep every DCT coefficient of the picture until the last scan;
// this bounds that buffer (a progressive 48-megapixel photo needs about 150 to 300 MB).
constexpr std::uint64_t kMaxCoefficientBytes = std::uint64_t{448} << 20;
// What libjpeg may allocate in all; past it a decode fails instead of growing.
constexpr long kMaxWorkingMemory = long{512} << 20;
// Below this a baseline file with restart markers is decoded on one core. The halves cost about
// the CPU time of the whole (decode_bench), so they pay from a few milliseconds of decoding on;
// the margin is for starting a thread on a busy desktop.
constexpr std::uint64_t kMinSplitPixels = 2'000'000;

// libjpeg hands the error manager back to its callbacks; the jump buffer travels with it, and
// so do the words of the error that ended the decode, kept for the log when no other way saves
// the picture.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 16];
};

[[noreturn]] void jump_back(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

[[noreturn]] void jump_out(j_common_ptr info) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    char words[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, words);
    std::snprintf(trap->message, sizeof trap->message, "libjpeg: %s", words);
    jump_back(info);
}

// Warnings (a truncated file, corrupt data) are tolerated silently: the decode goes on.
void stay_silent(j_common_ptr) {}

void limit_scans(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxJpegScans) {
        auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
        std::snprintf(trap->message, sizeof trap->message, "more than %d scans", kMaxJpegScans);
        jump_back(info);
    }
}

// Runs `step`, which calls into libjpeg, and tells whether it ran to its end. A fatal libjpeg
// error comes back here by longjmp, so `step` and everything it calls keep only trivially
// destructible locals: no destructor can be skipped.
template <typename Step>
bool guarded(ErrorTrap& trap, Step&& step) {
    if (setjmp(trap.jump) != 0) {
        return false;
    }
    step();
    return true;
}

// Owns one decompress object for one picture.
class Decompressor {
  public:
    Decompressor() {
        info_.err = jpeg_std_error(&trap_.manager);
        trap_.manager.error_exit = jump_out;
        trap_.manager.output_message = stay_silent;
        progress_.progress_monitor = limit_scans;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info_); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    bool run(auto&& step) { return guarded(trap_, step); }

    // Why the last step that failed did: libjpeg's own words, or the scan limit's.
    const char* failure() const { return trap_.message[0] != 0 ? trap_.message : "libjpeg failed"; }

    bool open(ByteView bytes) {
        return open_with(
            [&] { jpeg_mem_src(&info_, bytes.data(), static_cast<unsigned long>(bytes.size())); });
    }

    // Reads the picture from the file as it decodes, a buffer at a time.
    bool open(std::FILE* file) {
        return open_with([&] { jpeg_stdio_src(&info_, file); });
    }

    // Reads from a source of our own (JpegRangeSource, JpegSequentialSource).
    bool attach_and_open(auto& source) {
        return open_with([&] { source.attach(info_); });
    }

    jpeg_decompress_struct& info() { return info_; }

  private:
    bool open_with(auto&& set_source) {
        return run([&] {
            jpeg_create_decompress(&info_);
            info_.progress = &progress_;
            info_.mem->max_memory_to_use = kMaxWorkingMemory;
            set_source();
            jpeg_save_markers(&info_, JPEG_APP0 + 1, 0xFFFF);
            jpeg_save_markers(&info_, JPEG_APP0 + 2, 0xFFFF);
            jpeg_read_header(&info_, TRUE);
        });
    }

    ErrorTrap trap_{};
    jpeg_progress_mgr progress_{};
    jpeg_decompress_struct info_{};
};

int orientation_of(const jpeg_decompress_struct& info) {
    for (auto* marker = info.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            const int orientation = exif_orientation({marker->data, marker->data_length});
            if (orientation != 1) {
                return orientation;
            }
        }
    }
    return 1;
}

// The ICC profile carried in APP2 markers; empty when there is none or its pieces do not fit
// together.
ByteBlock colour_profile_of(Decompressor& decompressor) {
    JOCTET* data = nullptr;
    unsigned int length = 0;
    boolean found = FALSE;
    if (!decompressor.run(
            [&] { found = jpeg_read_icc_profile(&decompressor.info(), &data, &length); })) {
        return {};
    }
    const std::unique_ptr<JOCTET, decltype(&std::free)> owned(data, &std::free);
    return found && owned != nullptr ? ByteBlock(owned.get(), owned.get() + length) : ByteBlock();
}

StoredColour stored_colour(const jpeg_decompress_struct& info) {
    switch (info.jpeg_color_space) {
        case JCS_GRAYSCALE:
            return StoredColour::grey;
        case JCS_CMYK:
        case JCS_YCCK:
            return info.saw_Adobe_marker ? StoredColour::inverted_cmyk : StoredColour::cmyk;
        default:
            return StoredColour::rgb;
    }
}

// What the whole-picture coefficient buffer of a multi-scan file takes, as libjpeg lays it out
// (each component padded to whole MCUs).
std::uint64_t coefficient_bytes(const jpeg_decompress_struct& info) {
    std::uint64_t total = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& component = info.comp_info[i];
        const auto round_up = [](std::uint64_t value, std::uint64_t step) {
            return (value + step - 1) / step * step;
        };
        total += round_up(component.width_in_blocks, component.h_samp_factor) *
                 round_up(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
    }
    return total;
}

bool affordable(const jpeg_decompress_struct& info) {
    const std::uint64_t pixels = std::uint64_t{info.image_width} * info.image_height;
    if (pixels == 0 || pixels > kMaxPicturePixels) {
        refuse_picture_size(info.image_width, info.image_height);
        return false;
    }
    if (jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&info)) &&
        coefficient_bytes(info) > kMaxCoefficientBytes) {
        refuse_picture("size guard: a progressive picture this large would need " +
                       std::to_string(coefficient_bytes(info) >> 20) + " MB of coefficients");
        return false;
    }
    return true;
}

// Adobe applications store CMYK inverted (and say so with their APP14 marker); others store it
// plain.
void cmyk_to_rgb(const std::uint8_t* cmyk, std::uint8_t* rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const unsigned flip = inverted ? 0 : 255;
        const unsigned c = cmyk[0] ^ flip;
        const unsigned m = cmyk[1] ^ flip;
        const unsigned y = cmyk[2] ^ flip;
        const unsigned k = cmyk[3] ^ flip;
        rgb[0] = times_over_255(c, k);
        rgb[1] = times_over_255(m, k);
        rgb[2] = times_over_255(y, k);
    }
}

// Reads every scanline into the scaler; CMYK rows are turned into RGB on the way unless `ink`
// says the scaler takes the ink itself. Only trivially destructible locals: see `guarded`.
void decode_rows(jpeg_decompress_struct& info, std::uint8_t* rows, std::uint8_t* rgb, bool ink,
                 AreaScaler& scaler) {
    const bool cmyk = info.out_color_space == JCS_CMYK && !ink;
    const std::size_t row_bytes = std::size_t{info.output_width} * info.output_components;
    JSAMPROW pointers[16];
    const int batch = std::min(info.rec_outbuf_height, 16);
    for (int i = 0; i < batch; ++i) {
        pointers[i] = rows + i * row_bytes;
    }
    while (info.output_scanline < info.output_height) {
        const JDIMENSION got = jpeg_read_scanlines(&info, pointers, batch);
        if (got == 0) {
            break;
        }
        for (JDIMENSION i = 0; i < got; ++i) {
            if (cmyk) {
                cmyk_to_rgb(pointers[i], rgb, info.output_width, info.saw_Adobe_marker);
                scaler.push_row(rgb);
            } else {
                scaler.push_row(pointers[i]);
            }
        }
    }
}

}  // namespace

int choose_jpeg_scale(PictureSize image, PictureSize box) {
    const auto covers = [](int image_side, int box_side, int m) {
        // libjpeg rounds scaled sides up.
        return (std::int64_t{image_side} * m + 7) / 8 >= box_side;
    };
    for (int m = 1; m < 16; ++m) {
        if (covers(image.width, box.width, m) && covers(image.height, box.height, m)) {
            return m;
        }
    }
    return 16;
}

PictureSize jpeg_picture_size(ByteView bytes) {
    if (bytes.empty()) {
        return {};
    }
    Decompressor decompressor;
    if (!decompressor.open(bytes) || !affordable(decompressor.info())) {
        return {};
    }
    const jpeg_decompress_struct& info = decompressor.info();
    const PictureSize stored{static_cast<int>(info.image_width),
                             static_cast<int>(info.image_height)};
    return orientation_swaps_sides(orientation_of(info)) ? stored.transposed() : stored;
}

namespace {

// What a decode for a box settles from the header before any pixel is decoded.
struct BoxDecode {
    int orientation = 1;
    PictureSize stored_box;  // the box turned back to the picture's stored orientation
    bool cmyk = false;
    bool ink = false;  // CMYK averaged as ink, converted by the profile in the box
    unsigned scale = 8;
};

BoxDecode plan_box_decode(const jpeg_decompress_struct& info, PictureSize box,
                          bool profile_converts) {
    BoxDecode plan;
    plan.orientation = orientation_of(info);
    // The picture is decoded as stored and turned afterwards, so the box it must fill is turned
    // the other way first.
    plan.stored_box = orientation_swaps_sides(plan.orientation) ? box.transposed() : box;
    const PictureSize image{static_cast<int>(info.image_width),
                            static_cast<int>(info.image_height)};
    plan.cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // With a CMYK profile the ink itself is averaged into the box and converted there; without
    // one each pixel is turned into RGB as it is decoded.
    plan.ink = plan.cmyk && profile_converts;
    plan.scale = static_cast<unsigned>(choose_jpeg_scale(image, plan.stored_box));
    return plan;
}

void apply_plan(const BoxDecode& plan, jpeg_decompress_struct& info) {
    info.out_color_space = plan.cmyk ? JCS_CMYK : JCS_RGB;
    info.scale_num = plan.scale;
    info.scale_denom = 8;
}

AreaScaler::Layout layout_of(const BoxDecode& plan) {
    return plan.ink ? AreaScaler::Layout::cmyk : AreaScaler::Layout::rgb;
}

// Reads every row of a started decode into `scaler`; false when libjpeg fails on them.
bool read_rows(Decompressor& decompressor, const BoxDecode& plan, AreaScaler& scaler) {
    jpeg_decompress_struct& info = decompressor.info();
    const std::size_t row_bytes = std::size_t{info.output_width} * info.output_components;
    std::vector<std::uint8_t> rows(row_bytes * static_cast<std::size_t>(info.rec_outbuf_height));
    std::vector<std::uint8_t> rgb(plan.cmyk && !plan.ink ? std::size_t{info.output_width} * 3 : 0);
    return decompressor.run([&] { decode_rows(info, rows.data(), rgb.data(), plan.ink, scaler); });
}

// The picture as stored, scaled to the stored box; nothing when it does not decode.
std::optional<Pixels> decode_rows_to_box(Decompressor& decompressor, const BoxDecode& plan) {
    jpeg_decompress_struct& info = decompressor.info();
    if (!decompressor.run([&] { jpeg_start_decompress(&info); })) {
        return std::nullopt;
    }
    std::optional<Pixels> stored = Pixels::make(plan.stored_box);
    if (!stored) {
        return std::nullopt;
    }
    AreaScaler scaler(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                      plan.stored_box.width, plan.stored_box.height, stored->bytes(),
                      stored->bytes_per_line(), layout_of(plan));
    if (!read_rows(decompressor, plan, scaler) || !scaler.complete()) {
        return std::nullopt;
    }
    return stored;
}

// Bit i: the i-th component's inverse DCT at the planned scale uses AC coefficients. libjpeg
// itself says so: it picks a larger IDCT for subsampled chroma, so that it needs no upsampling.
std::optional<std::uint32_t> components_needing_ac(Decompressor& decompressor) {
    jpeg_decompress_struct& info = decompressor.info();
    if (!decompressor.run([&] { jpeg_calc_output_dimensions(&info); })) {
        return std::nullopt;
    }
    std::uint32_t needing = 0;
    for (int i = 0; i < info.num_components; ++i) {
        if (info.comp_info[i].DCT_scaled_size > 1) {
            needing |= 1U << i;
        }
    }
    return needing;
}

ScanFilter kept_whole(ScanFilterVerdict why) {
    ScanFilter filter;
    filter.verdict = why;
    return filter;
}

// Which scans a decode with the plan (applied to the decompressor) may leave out.
ScanFilter filter_for(Decompressor& decompressor, const BoxDecode& plan, const JpegReader& reader) {
    const jpeg_decompress_struct& info = decompressor.info();
    if (!info.progressive_mode || info.arith_code) {
        return kept_whole(ScanFilterVerdict::not_progressive);
    }
    if (plan.scale != 1) {
        return kept_whole(ScanFilterVerdict::scale_above_eighth);
    }
    const std::optional<std::uint32_t> needing = components_needing_ac(decompressor);
    if (!needing) {
        return kept_whole(ScanFilterVerdict::malformed);
    }
    return filter_jpeg_scans(chunks_of(reader), *needing);
}

// The picture from the scans the filter kept, read by libjpeg through `source`; nothing when
// libjpeg fails on them, so the whole file is decoded instead.
std::optional<Pixels> decode_kept_scans(auto& source, const BoxDecode& plan) {
    Decompressor decompressor;
    if (!decompressor.attach_and_open(source)) {
        return std::nullopt;
    }
    jpeg_decompress_struct& info = decompressor.info();
    // libjpeg takes the left-out scans of a progressive stream for coefficients still to come
    // and would estimate them, and even the DC of a component without any, from the
    // neighbouring blocks. The filter has made sure the whole file leaves nothing to estimate,
    // so neither may the kept scans.
    info.do_block_smoothing = FALSE;
    apply_plan(plan, info);
    return decode_rows_to_box(decompressor, plan);
}

// Rewritten as one sequential scan when it can be, so libjpeg decodes a row at a time; else the
// kept scans as they are, for which libjpeg holds every coefficient of the picture.
std::optional<Pixels> decode_filtered(const JpegReader& reader, const ScanFilter& filter,
                                      const BoxDecode& plan) {
    if (filter.rewritable) {
        JpegSequentialSource source(reader, filter);
        return decode_kept_scans(source, plan);
    }
    JpegRangeSource source(reader, filter.kept);
    return decode_kept_scans(source, plan);
}

RestartSplit split_refused(RestartSplitVerdict why) {
    RestartSplit split;
    split.verdict = why;
    return split;
}

// Whether the decode with the plan (applied to the decompressor) may cut the file in two at a
// restart marker, and where.
RestartSplit restart_split_for(Decompressor& decompressor, const JpegReader& reader) {
    jpeg_decompress_struct& info = decompressor.info();
    if (info.progressive_mode || info.arith_code || info.data_precision != 8) {
        return split_refused(RestartSplitVerdict::not_baseline);
    }
    if (info.comps_in_scan != info.num_components) {
        return split_refused(RestartSplitVerdict::several_scans);
    }
    if (info.restart_interval == 0) {
        return split_refused(RestartSplitVerdict::no_restart_interval);
    }
    if (!decompressor.run([&] { jpeg_calc_output_dimensions(&info); })) {
        return split_refused(RestartSplitVerdict::malformed);
    }
    // libjpeg upsamples a component vertically where its scaled blocks are shorter than the
    // largest; its smooth upsampling then blends rows of neighbouring MCU rows, so a row at the
    // cut would be made from both halves. At 1/8 it repeats rows instead, within their own.
    const bool blends = info.do_fancy_upsampling && info.min_DCT_scaled_size > 1;
    for (int i = 0; blends && i < info.num_components; ++i) {
        const jpeg_component_info& component = info.comp_info[i];
        if (component.v_samp_factor * component.DCT_scaled_size !=
            info.max_v_samp_factor * info.min_DCT_scaled_size) {
            return split_refused(RestartSplitVerdict::rows_shared_at_seam);
        }
    }
    RestartGeometry geometry;
    geometry.width = static_cast<int>(info.image_width);
    geometry.height = static_cast<int>(info.image_height);
    if (info.num_components > 1) {
        geometry.mcu_width = DCTSIZE * info.max_h_samp_factor;
        geometry.mcu_height = DCTSIZE * info.max_v_samp_factor;
    }
    geometry.restart_interval = static_cast<int>(info.restart_interval);
    return find_restart_split(chunks_of(reader), geometry);
}

// One half of a file cut at a restart marker: the headers with the half's height, then its data.
struct Half {
    std::vector<JpegByteRange> ranges;
    JpegPatch height;
    AreaScaler::Band rows;  // of the whole picture at the decode's scale
};

JpegPatch height_patch(std::uint64_t at, int height) {
    return {at, {static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height & 0xFF)}};
}

// Decodes a half into its band of the box; false when libjpeg fails on it or it does not give
// the rows of its band.
bool decode_half(const JpegReader& reader, const Half& half, const BoxDecode& plan,
                 JDIMENSION output_width, AreaScaler& scaler) {
    JpegRangeSource source(reader, half.ranges, half.height);
    Decompressor decompressor;
    if (!decompressor.attach_and_open(source)) {
        return false;
    }
    jpeg_decompress_struct& info = decompressor.info();
    apply_plan(plan, info);
    if (!decompressor.run([&] { jpeg_start_decompress(&info); })) {
        return false;
    }
    const auto rows = static_cast<JDIMENSION>(half.rows.end_row - half.rows.first_row);
    return info.output_width == output_width && info.output_height == rows &&
           read_rows(decompressor, plan, scaler);
}

// The picture as stored, scaled to the stored box from its two halves decoded side by side
// (`whole` has its output dimensions calculated); nothing when either fails.
std::optional<Pixels> decode_halves(const JpegReader& upper_reader, const JpegReader& lower_reader,
                                    const RestartSplit& split, const BoxDecode& plan,
                                    const jpeg_decompress_struct& whole) {
    const auto width = static_cast<int>(whole.output_width);
    const auto height = static_cast<int>(whole.output_height);
    const auto height_above = static_cast<std::int64_t>(split.top_height) * plan.scale;
    const auto rows_above = static_cast<int>(height_above / 8);
    if (height_above % 8 != 0 || rows_above <= 0 || rows_above >= height) {
        return std::nullopt;
    }
    std::optional<Pixels> stored = Pixels::make(plan.stored_box);
    if (!stored) {
        return std::nullopt;
    }
    const Half upper{
        {{0, split.seam_begin}}, height_patch(split.height_at, split.top_height), {0, rows_above}};
    const Half lower{
        {{0, split.data_begin}, {split.seam_end, split.data_end}},
        height_patch(split.height_at, static_cast<int>(whole.image_height) - split.top_height),
        {rows_above, height}};
    const auto scaler_for = [&](const Half& half) {
        return AreaScaler(width, height, plan.stored_box.width, plan.stored_box.height,
                          stored->bytes(), stored->bytes_per_line(), layout_of(plan), half.rows);
    };
    AreaScaler upper_scaler = scaler_for(upper);
    AreaScaler lower_scaler = scaler_for(lower);
    bool upper_done = false;
    bool lower_done = false;
    try {
        const std::jthread lower_decode([&] {
            // An exception must not leave the thread; the whole file is read instead.
            try {
                lower_done =
                    decode_half(lower_reader, lower, plan, whole.output_width, lower_scaler);
            } catch (const std::bad_alloc&) {
                lower_done = false;
            }
        });
        upper_done = decode_half(upper_reader, upper, plan, whole.output_width, upper_scaler);
    } catch (const std::system_error&) {
        return std::nullopt;  // no thread to be had: decoded on one core instead
    }
    if (!upper_done || !lower_done || !AreaScaler::join_bands(upper_scaler, lower_scaler)) {
        return std::nullopt;
    }
    return stored;
}

bool splitting_pays(const jpeg_decompress_struct& info) {
    return std::uint64_t{info.image_width} * info.image_height >= kMinSplitPixels;
}

// Which way a decode may go: the scans a 1/8 decode uses, or the halves of a baseline file cut
// at a restart marker, when the file allows it; the whole file on one core when it does not (or
// the faster way meets damaged data).
enum class Reading { fastest_or_whole_file, kept_scans_only, halves_only };

// `lower_reader` reads the same file as `reader` for a second thread.
std::optional<Pixels> decode_for_box(Decompressor& plain, const JpegReader& reader,
                                     const JpegReader& lower_reader, PictureSize box,
                                     Reading reading) {
    jpeg_decompress_struct& info = plain.info();
    if (!affordable(info)) {
        return std::nullopt;
    }
    const SrgbConversion conversion(view_of(colour_profile_of(plain)), stored_colour(info));
    const BoxDecode plan = plan_box_decode(info, box, conversion.converts());
    apply_plan(plan, info);
    std::optional<Pixels> stored;
    if (reading != Reading::halves_only) {
        const ScanFilter filter = filter_for(plain, plan, reader);
        if (filter.verdict == ScanFilterVerdict::exact) {
            stored = decode_filtered(reader, filter, plan);
        }
    }
    if (!stored && reading != Reading::kept_scans_only &&
        (reading == Reading::halves_only || splitting_pays(info))) {
        const RestartSplit split = restart_split_for(plain, reader);
        if (split.verdict == RestartSplitVerdict::split) {
            stored = decode_halves(reader, lower_reader, split, plan, info);
        }
    }
    if (!stored && reading == Reading::fastest_or_whole_file) {
        stored = decode_rows_to_box(plain, plan);
    }
    if (!stored) {
        refuse_picture(plain.failure());
        return std::nullopt;
    }
    conversion.apply(stored->rows());
    return stand_upright(std::move(*stored), plan.orientation);
}

// Opens `bytes` for a decode for `box` and sets libjpeg up as the box's plan says; nothing when
// they are no picture to decode for it.
std::optional<BoxDecode> open_planned(Decompressor& decompressor, ByteView bytes, PictureSize box) {
    if (bytes.empty() || !decodable_box(box) || !decompressor.open(bytes) ||
        !affordable(decompressor.info())) {
        return std::nullopt;
    }
    jpeg_decompress_struct& info = decompressor.info();
    const SrgbConversion conversion(view_of(colour_profile_of(decompressor)), stored_colour(info));
    const BoxDecode plan = plan_box_decode(info, box, conversion.converts());
    apply_plan(plan, info);
    return plan;
}

}  // namespace

ScanFilter jpeg_scan_filter_for_box(ByteView bytes, PictureSize box) {
    Decompressor decompressor;
    const std::optional<BoxDecode> plan = open_planned(decompressor, bytes, box);
    return plan ? filter_for(decompressor, *plan, memory_reader(bytes)) : ScanFilter{};
}

RestartSplit jpeg_restart_split_for_box(ByteView bytes, PictureSize box) {
    Decompressor decompressor;
    return open_planned(decompressor, bytes, box)
               ? restart_split_for(decompressor, memory_reader(bytes))
               : RestartSplit{};
}

namespace {

std::optional<Pixels> decode_bytes_for_box(ByteView bytes, PictureSize box, Reading reading) {
    if (bytes.empty() || !decodable_box(box)) {
        return std::nullopt;
    }
    Decompressor decompressor;
    if (!decompressor.open(bytes)) {
        refuse_picture(decompressor.failure());
        return std::nullopt;
    }
    const JpegReader reader = memory_reader(bytes);
    return decode_for_box(decompressor, reader, reader, box, reading);
}

}  // namespace

std::optional<Pixels> decode_jpeg_pixels(ByteView bytes, PictureSize box) {
    return decode_bytes_for_box(bytes, box, Reading::fastest_or_whole_file);
}

std::optional<Pixels> decode_jpeg_kept_scans_pixels(ByteView bytes, PictureSize box) {
    return decode_bytes_for_box(bytes, box, Reading::kept_scans_only);
}

std::optional<Pixels> decode_jpeg_halves_pixels(ByteView bytes, PictureSize box) {
    return decode_bytes_for_box(bytes, box, Reading::halves_only);
}

std::optional<Pixels> decode_jpeg_file_pixels(const ReadableFile& file, PictureSize box) {
    if (!decodable_box(box)) {
        return std::nullopt;
    }
    return decode_picture_file(file, [&](std::FILE* stream) {
        ByteBlock buffer;
        ByteBlock lower_buffer;
        const JpegReader reader = positional_reader(stream, buffer);
        const JpegReader lower_reader = positional_reader(stream, lower_buffer);
        Decompressor decompressor;
        if (!decompressor.open(stream)) {
            refuse_picture(decompressor.failure());
            return std::optional<Pixels>();
        }
        return decode_for_box(decompressor, reader, lower_reader, box,
                              Reading::fastest_or_whole_file);
    });
}
