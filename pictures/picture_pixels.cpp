#include "pictures/picture_pixels.h"

#include "pictures/jpeg_box_decoder.h"
#include "pictures/picture_format.h"
#include "pictures/windows/wic_decoder.h"

std::optional<Pixels> decode_picture_pixels(ByteView bytes, PictureSize box,
                                            std::uint32_t background) {
    const PictureFormat format = sniff_picture_format(bytes);
    if (format == PictureFormat::none) {
        return std::nullopt;
    }
    if (format == PictureFormat::jpeg) {
        return decode_jpeg_pixels(bytes, box);
    }
    return decode_wic_pixels(bytes, format, box, background);
}

std::optional<Pixels> decode_picture_file_pixels(const ReadableFile& file, PictureSize box,
                                                 std::uint32_t background) {
    const ByteBlock start = file.read_start(kSniffedBytes);
    const PictureFormat format = sniff_picture_format(view_of(start));
    if (format == PictureFormat::none) {
        return std::nullopt;
    }
    if (format == PictureFormat::jpeg) {
        return decode_jpeg_file_pixels(file, box);
    }
    const std::optional<ByteBlock> whole = file.read_whole();
    if (!whole) {
        return std::nullopt;
    }
    return decode_wic_pixels(view_of(*whole), format, box, background);
}
