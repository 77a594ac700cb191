/*
 * Decodes PNG, JPEG and WebP bytes with libpng's simplified API, libjpeg and libwebp, asking each
 * for packed 8-bit RGB. from_rgb_rows turns those rows into Qt RGB32 pictures. Each decoder
 * returns a null QImage when its library reports a failure. channel_difference compares two such
 * pictures of equal size.
 */
#include "support/library_decoded.h"

#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

// Expects tightly packed rows of width × 3 bytes with no padding, which is what each decoder here
// produces.
QImage from_rgb_rows(const std::uint8_t* rgb, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgb + static_cast<std::size_t>(y) * width * 3;
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            out[x] = qRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
        }
    }
    return picture;
}

// Throws instead of libjpeg's default exit, so the try block in jpeg_decoded_by_libjpeg can turn
// any error into a null picture.
[[noreturn]] void jpeg_failed(j_common_ptr) {
    throw std::runtime_error("libjpeg refused the picture");
}

}  // namespace

QImage png_decoded_by_libpng(ByteView png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        return {};
    }
    // Set after begin_read, so PNG_IMAGE_SIZE gives width × height × 3 bytes; a row stride of 0 in
    // finish_read means packed rows.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return from_rgb_rows(rgb.data(), static_cast<int>(image.width), static_cast<int>(image.height));
}

QImage jpeg_decoded_by_libjpeg(ByteView jpeg) {
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    decoder.err = jpeg_std_error(&errors);
    errors.error_exit = jpeg_failed;
    // The unique_ptr calls jpeg_destroy_decompress on every way out of the function, including
    // after an error has thrown.
    const std::unique_ptr<jpeg_decompress_struct, void (*)(jpeg_decompress_struct*)> owned(
        &decoder, jpeg_destroy_decompress);
    try {
        jpeg_create_decompress(&decoder);
        jpeg_mem_src(&decoder, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(&decoder, TRUE);
        // Set between reading the header and starting, so the output is three-channel RGB; a
        // conversion libjpeg cannot make throws and yields a null picture.
        decoder.out_color_space = JCS_RGB;
        jpeg_start_decompress(&decoder);
        const int width = static_cast<int>(decoder.output_width);
        const int height = static_cast<int>(decoder.output_height);
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
        // Reads one row per call, straight into its place in the packed buffer.
        while (decoder.output_scanline < decoder.output_height) {
            JSAMPROW row =
                rgb.data() + static_cast<std::size_t>(decoder.output_scanline) * width * 3;
            jpeg_read_scanlines(&decoder, &row, 1);
        }
        jpeg_finish_decompress(&decoder);
        return from_rgb_rows(rgb.data(), width, height);
    } catch (const std::runtime_error&) {
        return {};
    }
}

QImage webp_decoded_by_libwebp(ByteView webp) {
    int width = 0;
    int height = 0;
    const std::unique_ptr<std::uint8_t, void (*)(void*)> rgb(
        WebPDecodeRGB(webp.data(), webp.size(), &width, &height), WebPFree);
    if (!rgb) {
        return {};
    }
    return from_rgb_rows(rgb.get(), width, height);
}

// Compares red, green and blue of each pixel, not alpha. The mean divides the sum by 3 × pixels: a
// 2×1 pair differing by 6 in one channel gives largest 6 and mean 1. For two empty pictures the
// mean is 0 divided by 0.
ChannelDifference channel_difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        throw std::invalid_argument("pictures of different sizes");
    }
    ChannelDifference difference;
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int channel : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                      std::abs(qBlue(p) - qBlue(q))}) {
                difference.largest = std::max(difference.largest, channel);
                total += channel;
            }
        }
    }
    difference.mean = total / (3.0 * a.width() * a.height());
    return difference;
}
