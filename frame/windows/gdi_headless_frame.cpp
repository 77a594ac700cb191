#include "frame/windows/gdi_headless_frame.h"

#include "pictures/windows/picture_pixels.h"

namespace {

bool is_frame_picture_box(Control control) {
    return control == Control::图片框主图 || control == Control::图片框图中图;
}

std::uint32_t packed(Rgb colour) {
    return std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
}

}  // namespace

void GdiHeadlessFrame::set_picture(Control control, ByteView bytes) {
    if (is_frame_picture_box(control)) {
        frame_.set_picture(
            control, decode_picture_pixels(bytes, box_size(control), packed(frame_.background())));
    }
}

void GdiHeadlessFrame::set_picture_from_opened_file(Control control, const ReadableFile& file) {
    if (is_frame_picture_box(control)) {
        frame_.set_picture(control, decode_picture_file_pixels(file, box_size(control),
                                                               packed(frame_.background())));
    }
}
