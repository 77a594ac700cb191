#include "pictures/picture_pixels.h"

#include "pictures/jpeg_box_decoder.h"
#include "pictures/picture_format.h"

std::optional<Pixels> decode_picture_pixels(ByteView bytes, PictureSize box) {
    if (sniff_picture_format(bytes) != PictureFormat::jpeg) {
        return std::nullopt;
    }
    return decode_jpeg_pixels(bytes, box);
}

std::optional<Pixels> decode_picture_file_pixels(const ReadableFile& file, PictureSize box) {
    const ByteBlock start = file.read_start(kSniffedBytes);
    if (sniff_picture_format(view_of(start)) != PictureFormat::jpeg) {
        return std::nullopt;
    }
    return decode_jpeg_file_pixels(file, box);
}
