#include "pictures/windows/picture_pixels.h"

#include "pictures/jpeg/jpeg_box_decoder.h"
#include "pictures/picture_format.h"
#include "pictures/picture_refusal.h"
#include "pictures/windows/wic_decoder.h"

std::optional<Pixels> decode_picture_pixels(ByteView bytes, PictureSize box,
                                            std::uint32_t background) {
    const PictureFormat format = sniff_picture_format(bytes);
    if (format == PictureFormat::none) {
        refuse_unknown_format(bytes);
        return std::nullopt;
    }
    if (format == PictureFormat::jpeg) {
        return decode_jpeg_pixels(bytes, box);
    }
    return decode_wic_pixels(bytes, format, box, background);
}

namespace {

std::optional<Pixels> decode_from(const ReadableFile& file, PictureSize box,
                                  std::uint32_t background) {
    const ByteBlock start = file.read_start(kSniffedBytes);
    const PictureFormat format = sniff_picture_format(view_of(start));
    if (format == PictureFormat::none) {
        refuse_unknown_format(view_of(start));
        return std::nullopt;
    }
    if (format == PictureFormat::jpeg) {
        return decode_jpeg_file_pixels(file, box);
    }
    const std::optional<ByteBlock> whole = file.read_whole();
    if (!whole) {
        refuse_picture("the file cannot be read whole");
        return std::nullopt;
    }
    return decode_wic_pixels(view_of(*whole), format, box, background);
}

}  // namespace

std::optional<Pixels> decode_picture_file_pixels(const ReadableFile& file, PictureSize box,
                                                 std::uint32_t background) {
    PictureRefusalScope refusal(file.name());
    std::optional<Pixels> decoded = decode_from(file, box, background);
    if (decoded) {
        refusal.shown();
    }
    return decoded;
}
