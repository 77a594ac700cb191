#include "frame/accessible_names.h"

#include <string_view>

#include "frame/control_table.h"

namespace {

// The label that names an editor: the words beside it in the window.
Control label_of(Control editor) {
    switch (editor) {
        case Control::编辑框月:
            return Control::标签3;
        case Control::编辑框日:
            return Control::标签4;
        case Control::编辑框星期:
            return Control::标签7;
        case Control::编辑框主标题:
            return Control::标签5;
        case Control::编辑框滚动标题:
            return Control::标签6;
        case Control::编辑框图中图标题:
            return Control::标签图中图;
        default:
            return editor;
    }
}

// A label's words without the colon that joins them to their editor on screen.
Text without_colon(Text words) {
    for (const std::string_view colon : {std::string_view("："), std::string_view(":")}) {
        if (words.ends_with(colon)) {
            words.resize(words.size() - colon.size());
        }
    }
    return words;
}

}  // namespace

Text accessible_name(Control control) {
    switch (control) {
        case Control::main_window:
            return kWindowCaption;
        case Control::编辑框1:
            return "软件说明";
        case Control::图片框广告:
            return "广告";
        case Control::图片框3:
            return "在线咨询";
        case Control::图片框主图:
        case Control::画板1:
            return kFrameAccessibleName;
        case Control::图片框图中图:
            return "画中画";
        default:
            break;
    }
    const ControlSpec& row = control_spec(control);
    switch (row.kind) {
        case ControlKind::edit_box:
            return without_colon(control_spec(label_of(control)).text);
        case ControlKind::button:
        case ControlKind::check_box:
            return row.text;
        default:
            return {};
    }
}

Text accessible_description(Control control) {
    switch (control) {
        case Control::编辑框月:
        case Control::编辑框日:
        case Control::编辑框星期:
            return without_colon(control_spec(Control::标签2).text);
        default:
            return {};
    }
}
