#include "render/render_frame.h"

#include "editor/date_fill.h"
#include "editor/overlay.h"
#include "editor/picture_in_picture.h"
#include "frame/headless_controls.h"
#include "platform/files.h"

namespace {

// Why the file in a picture box shows nothing: it is not there, cannot be read, or is not a
// picture the boxes show.
Failure unshown_picture(const Text& path) {
    FailureKind kind = FailureKind::not_a_picture;
    Text reason = "不是本程序能显示的图片";
    if (!path_exists(path)) {
        kind = FailureKind::not_found;
        reason = "文件不存在";
    } else if (is_directory(path)) {
        kind = FailureKind::unreadable;
        reason = "这是一个文件夹";
    } else if (read_file_start(path, 1).empty()) {
        kind = FailureKind::unreadable;
        reason = "无法读取，或者是空文件";
    }
    return make_failure(kind, path, "图片“" + path + "”" + reason);
}

void write_if_given(Controls& controls, Control editor, const std::optional<Text>& text) {
    if (text) {
        controls.set_content(editor, *text);
    }
}

}  // namespace

RenderedFrame render_frame(const FrameRequest& request, Rgb background, const DateTime& now) {
    std::unique_ptr<MadeFrame> frame = new_made_frame(background);
    const std::unique_ptr<HeadlessFrame> view = headless_view_of(*frame);
    HeadlessControls controls(*view);

    if (request.picture_in_picture()) {
        // As a click on the check box: its state flips, then its handler switches the mode.
        controls.toggle_checked(Control::选择框图中图);
        switch_picture_in_picture(controls, Text());
    }
    if (request.today) {
        fill_date_from_clock(controls, [&] { return now; });
    }
    write_if_given(controls, Control::编辑框月, request.month);
    write_if_given(controls, Control::编辑框日, request.day);
    write_if_given(controls, Control::编辑框星期, request.weekday);
    write_if_given(controls, Control::编辑框主标题, request.headline);
    write_if_given(controls, Control::编辑框滚动标题, request.ticker);
    write_if_given(controls, Control::编辑框图中图标题, request.inset_title);

    // A dropped file goes to the inset in picture-in-picture mode, to the base picture otherwise.
    const std::optional<Text>& file =
        request.picture_in_picture() ? request.inset : request.picture;
    const Control box = request.picture_in_picture() ? Control::图片框图中图 : Control::图片框主图;
    if (file) {
        controls.set_picture_from_file(box, *file);
        if (!controls.has_picture(box)) {
            return unshown_picture(*file);
        }
    }
    // The overlay follows every editor at once, so one refresh after all writes leaves the labels
    // as a refresh after each write would.
    refresh_overlay(controls);
    return frame;
}
