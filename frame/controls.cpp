#include "frame/controls.h"

#include "platform/files.h"

std::string_view control_name(Control control) {
    switch (control) {
        case Control::main_window:
            return "main_window";
        case Control::选择夹1:
            return "选择夹1";
        case Control::编辑框1:
            return "编辑框1";
        case Control::分组框2:
            return "分组框2";
        case Control::标签1:
            return "标签1";
        case Control::按钮下一张:
            return "按钮下一张";
        case Control::按钮上一张:
            return "按钮上一张";
        case Control::按钮2:
            return "按钮2";
        case Control::图片框广告:
            return "图片框广告";
        case Control::图片框3:
            return "图片框3";
        case Control::分组框1:
            return "分组框1";
        case Control::选择框图中图:
            return "选择框图中图";
        case Control::编辑框图中图标题:
            return "编辑框图中图标题";
        case Control::标签图中图:
            return "标签图中图";
        case Control::按钮现在:
            return "按钮现在";
        case Control::标签7:
            return "标签7";
        case Control::编辑框星期:
            return "编辑框星期";
        case Control::编辑框滚动标题:
            return "编辑框滚动标题";
        case Control::编辑框主标题:
            return "编辑框主标题";
        case Control::标签6:
            return "标签6";
        case Control::标签5:
            return "标签5";
        case Control::标签4:
            return "标签4";
        case Control::编辑框日:
            return "编辑框日";
        case Control::标签3:
            return "标签3";
        case Control::编辑框月:
            return "编辑框月";
        case Control::标签2:
            return "标签2";
        case Control::图片框主图:
            return "图片框主图";
        case Control::透明标签图中图:
            return "透明标签图中图";
        case Control::图片框图中图:
            return "图片框图中图";
        case Control::画板1:
            return "画板1";
        case Control::透明标签主标题:
            return "透明标签主标题";
        case Control::透明标签星期:
            return "透明标签星期";
        case Control::透明标签月日:
            return "透明标签月日";
        case Control::透明标签滚动标题:
            return "透明标签滚动标题";
    }
    return "";
}

Text with_crlf_line_breaks(const Text& text) {
    Text joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            joined += '\r';
        }
        joined += text[i];
    }
    return joined;
}

void Controls::set_picture_from_opened_file(Control control, const ReadableFile& file) {
    const std::optional<ByteBlock> bytes = file.read_whole();
    set_picture(control, bytes ? view_of(*bytes) : ByteView());
}

void Controls::set_picture_from_file(Control control, const Text& path) {
    if (const std::optional<ReadableFile> file = ReadableFile::open(path)) {
        set_picture_from_opened_file(control, *file);
    } else {
        set_picture(control, ByteView());
    }
}
