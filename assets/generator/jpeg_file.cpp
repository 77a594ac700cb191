/*
 * Encodes a picture to JPEG with libjpeg into a memory buffer, adding optional Exif (APP1) and ICC
 * (APP2) segments. encode_jpeg builds the segment payloads and refuses any too large for one
 * marker, converts the picture to 8-bit RGB, and sets up a compressor whose error handler jumps
 * back instead of ending the process. The libjpeg work is split between compress, which sets the
 * parameters and starts compression, and write_markers_and_rows, which writes the markers, every
 * row and the end; each sets its own jump point. Markers must follow jpeg_start_compress and
 * precede the first row, so the two run in that order.
 */
#include "assets/generator/jpeg_file.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace generator {
namespace {

// The libjpeg error manager is the first member, so the pointer libjpeg keeps in info.err can be
// cast back to the whole trap to reach the jump buffer.
struct ErrorTrap {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

// Replaces libjpeg's default error_exit, which ends the process; it returns to the most recent
// setjmp, making that setjmp give 1.
[[noreturn]] void leave_on_error(j_common_ptr info) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    std::longjmp(trap->jump, 1);
}

struct CompressDeleter {
    void operator()(jpeg_compress_struct* info) const { jpeg_destroy_compress(info); }
};

struct FreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};

// A marker's 16-bit length field counts its own two bytes, leaving 65535 − 2 for the payload.
constexpr unsigned kMaxSegmentPayload = 65533;

// An ICC profile larger than one segment would have to be split into numbered chunks; ours are
// small, so a single chunk is written and larger ones are refused.
std::vector<std::uint8_t> icc_segment(const std::vector<std::uint8_t>& profile) {
    static constexpr char kTag[] = "ICC_PROFILE";
    // The tag is eleven letters plus its zero; with the two chunk bytes the profile starts at byte
    // 14.
    std::vector<std::uint8_t> segment(kTag, kTag + sizeof kTag);  // includes the closing zero
    segment.push_back(1);                                         // chunk number
    segment.push_back(1);                                         // chunk count
    segment.insert(segment.end(), profile.begin(), profile.end());
    return segment;
}

std::vector<std::uint8_t> exif_segment(const std::vector<std::uint8_t>& tiff) {
    std::vector<std::uint8_t> segment{'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    return segment;
}

// Runs the libjpeg calls; kept free of objects with destructors because a libjpeg error leaves
// through longjmp.
bool compress(jpeg_compress_struct& info, const QImage& rgb, const JpegSegments& segments,
              const JpegSettings& settings, unsigned char** buffer, unsigned long* size) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info.err);
    // setjmp gives non-zero only when leave_on_error jumps back, which abandons the setup and
    // reports false.
    if (setjmp(trap->jump) != 0) {
        return false;
    }
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults needs in_color_space already set and resets most parameters, so it comes
    // before quality, coding, header and density are changed.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, settings.quality, TRUE);
    info.optimize_coding = TRUE;
    info.write_JFIF_header = segments.jfif ? TRUE : FALSE;
    info.density_unit = 1;  // dots per inch
    info.X_density = 72;
    info.Y_density = 72;
    // Factor 1 on every component keeps chroma at full resolution; without this, libjpeg's
    // defaults keep chroma subsampled.
    if (settings.full_chroma) {
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    }
    jpeg_start_compress(&info, TRUE);
    return true;
}

bool write_markers_and_rows(jpeg_compress_struct& info, const QImage& rgb,
                            const std::vector<std::uint8_t>& exif,
                            const std::vector<std::uint8_t>& icc) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info.err);
    if (setjmp(trap->jump) != 0) {
        return false;
    }
    // An empty payload means no marker. encode_jpeg has already limited each payload to 65533
    // bytes, so the unsigned length fits one marker.
    if (!exif.empty()) {
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    if (!icc.empty()) {
        jpeg_write_marker(&info, JPEG_APP0 + 2, icc.data(), static_cast<unsigned>(icc.size()));
    }
    // Rows are fed one at a time straight from the RGB888 scan lines, whose three bytes per pixel
    // match input_components; the const_cast is there only because libjpeg's row type is not
    // const.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encode_jpeg(const QImage& picture,
                                                     const JpegSegments& segments,
                                                     const JpegSettings& settings) {
    if (picture.isNull()) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> exif =
        segments.exif.empty() ? std::vector<std::uint8_t>{} : exif_segment(segments.exif);
    const std::vector<std::uint8_t> icc = segments.icc_profile.empty()
                                              ? std::vector<std::uint8_t>{}
                                              : icc_segment(segments.icc_profile);
    // The limit covers the whole payload, header included, so an ICC profile can be at most 65533
    // − 14 bytes.
    if (exif.size() > kMaxSegmentPayload || icc.size() > kMaxSegmentPayload) {
        return std::nullopt;
    }
    // This copy must outlive both libjpeg steps, which read its scan lines.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);

    ErrorTrap trap;
    jpeg_compress_struct raw{};
    raw.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = leave_on_error;
    jpeg_create_compress(&raw);
    // From here the compressor is destroyed on every return, whichever step failed.
    std::unique_ptr<jpeg_compress_struct, CompressDeleter> info(&raw);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The second step runs only when the first succeeded.
    const bool ok = compress(raw, rgb, segments, settings, &buffer, &size) &&
                    write_markers_and_rows(raw, rgb, exif, icc);
    // The memory destination owns its buffer only until here; it is ours from now on.
    std::unique_ptr<unsigned char, FreeDeleter> owned(buffer);
    // Fewer than four bytes cannot hold even the start and end markers, so such a result counts as
    // failure.
    if (!ok || size < 4) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(owned.get(), owned.get() + size);
}

}  // namespace generator
