/*
 * Decodes pictures given as bytes or as an opened file into a GdiFrame, for the main picture box
 * and the inset only; any other control is ignored. Each decode uses the box's size and the
 * frame's background packed as RGB, and the replay is set alongside the picture.
 */
#include "frame/windows/gdi_headless_frame.h"

#include "pictures/windows/picture_pixels.h"

namespace {

bool is_frame_picture_box(Control control) {
    return control == Control::图片框主图 || control == Control::图片框图中图;
}

}  // namespace

// An animation shows its first frame, as the window's does when it starts playing, and keeps its
// replay for a clip.
void GdiHeadlessFrame::set_picture(Control control, ByteView bytes) {
    if (is_frame_picture_box(control)) {
        const std::uint32_t background = packed_rgb(frame_.background());
        frame_.set_picture(control, decode_picture_pixels(bytes, box_size(control), background));
        frame_.set_replay(control, picture_replay_for_box(bytes, box_size(control)));
    }
}

void GdiHeadlessFrame::set_picture_from_opened_file(Control control, const ReadableFile& file) {
    // A file that may animate is read whole and takes the byte path so its replay is kept. Any
    // other file is decoded straight from the file, and an earlier replay is cleared.
    if (const std::optional<ByteBlock> whole = whole_if_it_may_animate(file)) {
        set_picture(control, view_of(*whole));
    } else if (is_frame_picture_box(control)) {
        const std::uint32_t background = packed_rgb(frame_.background());
        frame_.set_picture(control,
                           decode_picture_file_pixels(file, box_size(control), background));
        frame_.set_replay(control, {});
    }
}
