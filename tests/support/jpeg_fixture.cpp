/*
 * Builds JPEG test files in memory with libjpeg. make_jpeg sets up a compressor that writes into a
 * memory buffer and picks the colour space, quality and scan layout from the JpegFixture. It
 * writes the optional Exif APP1 block and ICC profile just after compression starts, then asks the
 * PixelSource for every pixel, row by row. Any libjpeg error throws through fail_test_fixture.
 * quadrant_colour is a ready-made body for a PixelSource, and patch_jpeg_size rewrites the frame
 * size of finished bytes.
 */
#include "support/jpeg_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace {

// Replaces libjpeg's default error_exit, which ends the process, so the exception unwinds out of
// make_jpeg to the test.
[[noreturn]] void fail_test_fixture(j_common_ptr) {
    throw std::runtime_error("libjpeg compress");
}

// The APP1 payload is the "Exif" identifier with two zero bytes, then a TIFF header in the chosen
// byte order, then one directory of two entries. Offsets count from the byte-order mark, so the
// directory right after the 8-byte header sits at offset 8.
ByteBlock exif_block(int orientation, bool big_endian) {
    // Writes 16 bits in the file's byte order; any higher bits are dropped by the uint8_t casts.
    auto put16 = [&](ByteBlock& out, unsigned v) {
        if (big_endian) {
            out.push_back(std::uint8_t(v >> 8));
            out.push_back(std::uint8_t(v));
        } else {
            out.push_back(std::uint8_t(v));
            out.push_back(std::uint8_t(v >> 8));
        }
    };
    // Writes the value as two halves, high half first for big-endian: 8 becomes 00 00 00 08 under
    // MM and 08 00 00 00 under II.
    auto put32 = [&](ByteBlock& out, std::uint32_t v) {
        put16(out, big_endian ? v >> 16 : v & 0xFFFF);
        put16(out, big_endian ? v & 0xFFFF : v >> 16);
    };
    ByteBlock out = {'E', 'x', 'i', 'f', 0, 0};
    out.push_back(big_endian ? 'M' : 'I');
    out.push_back(big_endian ? 'M' : 'I');
    // 42 is the TIFF magic number that follows the byte-order mark.
    put16(out, 42);
    put32(out, 8);       // first directory right after the header
    put16(out, 2);       // two entries: an unrelated one first, then the orientation
    put16(out, 0x010F);  // Make, ASCII, 4 bytes inline
    put16(out, 2);
    put32(out, 4);
    out.insert(out.end(), {'T', 'e', 's', 't'});
    // Orientation entry: type 3 (SHORT), count 1. The value takes the first two bytes of the
    // four-byte value field, and the zero after it pads the rest.
    put16(out, 0x0112);
    put16(out, 3);
    put32(out, 1);
    put16(out, static_cast<unsigned>(orientation));
    put16(out, 0);
    put32(out, 0);  // no next directory
    return out;
}

}  // namespace

// Splits at width / 2 and height / 2, with the right and bottom halves starting there: for a width
// of 5, columns 0 and 1 are left and columns 2 to 4 are right.
PixelColour quadrant_colour(int x, int y, int width, int height) {
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom) {
        return right ? PixelColour{0, 255, 0} : PixelColour{255, 0, 0};
    }
    return right ? PixelColour{255, 255, 255} : PixelColour{0, 0, 255};
}

ByteBlock make_jpeg(const JpegFixture& fixture, const PixelSource& pixel) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    // Set after jpeg_std_error, which fills in the default handlers, and before
    // jpeg_create_compress, so every failure from here on throws.
    errors.error_exit = fail_test_fixture;
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the buffer itself; buffer and size hold the finished file only
    // after jpeg_finish_compress, and the memory is released with free.
    jpeg_mem_dest(&info, &buffer, &size);

    const bool grey = fixture.kind == JpegKind::grey;
    const bool cmyk = fixture.kind == JpegKind::cmyk_adobe || fixture.kind == JpegKind::cmyk_plain;
    info.image_width = static_cast<JDIMENSION>(fixture.width);
    info.image_height = static_cast<JDIMENSION>(fixture.height);
    // These describe the rows handed to jpeg_write_scanlines below. They must be set before
    // jpeg_set_defaults, which reads in_color_space.
    info.input_components = grey ? 1 : cmyk ? 4 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, fixture.quality, TRUE);
    if (cmyk) {
        // Keeps the stored colour space CMYK. write_Adobe_marker must come after this call, since
        // jpeg_set_colorspace turns the Adobe marker on for CMYK; that marker is the only
        // difference between the two CMYK kinds.
        jpeg_set_colorspace(&info, JCS_CMYK);
        info.write_Adobe_marker = fixture.kind == JpegKind::cmyk_adobe;
    }
    if (fixture.kind == JpegKind::progressive) {
        jpeg_simple_progression(&info);
    }
    // Declared at function scope so the script libjpeg points at through scan_info stays alive
    // until compression ends.
    std::vector<jpeg_scan_info> scans;
    if (fixture.many_scans) {
        // jpeg_scan_info fields are components in scan, component indices, Ss, Se, Ah and Al. The
        // DC coefficients of all components come first, leaving the low bit off (Al 1), then that
        // bit is refined (Ah 1, Al 0).
        scans.push_back({info.num_components, {0, 1, 2, 3}, 0, 0, 0, 1});
        scans.push_back({info.num_components, {0, 1, 2, 3}, 0, 0, 1, 0});
        // Each AC coefficient k of each component gets three scans: a first pass without its two
        // low bits, then bit 1, then bit 0. For three components that makes 2 + 3 × 63 × 3 = 569
        // scans.
        for (int component = 0; component < info.num_components; ++component) {
            for (int k = 1; k < 64; ++k) {
                scans.push_back({1, {component}, k, k, 0, 2});
                scans.push_back({1, {component}, k, k, 2, 1});
                scans.push_back({1, {component}, k, k, 1, 0});
            }
        }
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
        info.progressive_mode = TRUE;
    }
    // Markers can only be written between jpeg_start_compress and the first scanline, so the Exif
    // and ICC blocks go here, with the Exif APP1 written ahead of the APP2 profile markers.
    jpeg_start_compress(&info, TRUE);
    // An orientation of 0 means no Exif block, so 0 itself can never be written as a value.
    if (fixture.exif_orientation != 0) {
        const ByteBlock exif = exif_block(fixture.exif_orientation, fixture.big_endian_exif);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    if (!fixture.icc_profile.empty()) {
        jpeg_write_icc_profile(&info, fixture.icc_profile.data(),
                               static_cast<unsigned>(fixture.icc_profile.size()));
    }
    // One reusable row of interleaved samples, width × components bytes, refilled for each
    // scanline.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(fixture.width) * info.input_components);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < fixture.width; ++x) {
            const PixelColour c = pixel(x, y);
            JSAMPLE* out = &row[static_cast<std::size_t>(x) * info.input_components];
            if (grey) {
                out[0] = c.r;
            } else if (cmyk) {
                // Adobe files store CMYK inverted; plain files store it as it is.
                const std::uint8_t flip = fixture.kind == JpegKind::cmyk_adobe ? 0 : 255;
                out[0] = c.r ^ flip;  // inverted cyan is red
                out[1] = c.g ^ flip;
                out[2] = c.b ^ flip;
                out[3] = 255 ^ flip;  // no black
            } else {
                out[0] = c.r;
                out[1] = c.g;
                out[2] = c.b;
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // Copied out before jpeg_destroy_compress and free release libjpeg's buffer.
    ByteBlock bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

// Searches from byte 2, past the SOI marker, for the first FF C0 or FF C2. After the marker come a
// two-byte length and a one-byte precision, so the big-endian height sits at i+5 and i+6 and the
// width at i+7 and i+8. The bound i + 8 < size keeps all four writes inside the bytes. Only the
// first such header is changed, and bytes without one throw.
void patch_jpeg_size(ByteBlock& jpeg, int width, int height) {
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = std::uint8_t(height >> 8);
            jpeg[i + 6] = std::uint8_t(height);
            jpeg[i + 7] = std::uint8_t(width >> 8);
            jpeg[i + 8] = std::uint8_t(width);
            return;
        }
    }
    throw std::runtime_error("no frame header");
}
