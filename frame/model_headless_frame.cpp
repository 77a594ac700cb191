#include "frame/model_headless_frame.h"

void ModelHeadlessFrame::set_picture(Control control, ByteView bytes) {
    show_in_frame_box(frame_, control, [&](QSize box) { return show_picture(bytes, box); });
}

void ModelHeadlessFrame::set_picture_from_opened_file(Control control, const ReadableFile& file) {
    show_in_frame_box(frame_, control, [&](QSize box) { return show_picture_file(file, box); });
}
