#include "pictures/pixel_encoding.h"

#include "pictures/jpeg/jpeg_encoder.h"
#include "pictures/png_encoder.h"
#include "pictures/webp_encoder.h"

ByteBlock encode_pixels(const PixelView& picture, PictureEncoding encoding) {
    switch (encoding) {
        case PictureEncoding::jpeg:
            return encode_jpeg(picture, kJpegQuality);
        case PictureEncoding::webp:
            return encode_lossless_webp(picture);
        case PictureEncoding::png:
            break;
    }
    return encode_png(picture, kPngCompressionLevel);
}
