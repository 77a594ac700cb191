#include "editor/overlay.h"

namespace {

Text or_placeholder(const Text& text, const char* placeholder) {
    return text.empty() ? Text(placeholder) : text;
}

}  // namespace

void refresh_overlay(Controls& controls) {
    controls.set_caption(Control::透明标签月日, controls.content(Control::编辑框月) + "月" +
                                                    controls.content(Control::编辑框日) + "日");
    controls.set_caption(Control::透明标签星期, "星期" + controls.content(Control::编辑框星期));
    controls.set_caption(
        Control::透明标签主标题,
        or_placeholder(controls.content(Control::编辑框主标题), kHeadlinePlaceholder));
    controls.set_caption(
        Control::透明标签滚动标题,
        or_placeholder(controls.content(Control::编辑框滚动标题), kScrollingTitlePlaceholder));
    const Text inset_title = controls.content(Control::编辑框图中图标题);
    if (!inset_title.empty()) {
        controls.set_caption(Control::透明标签图中图, inset_title);
    } else if (controls.shown(Control::编辑框图中图标题)) {
        controls.set_caption(Control::透明标签图中图, kPictureInPictureTitlePlaceholder);
    }
}

bool is_caption_editor(Control control) {
    switch (control) {
        case Control::编辑框月:
        case Control::编辑框日:
        case Control::编辑框星期:
        case Control::编辑框主标题:
        case Control::编辑框滚动标题:
        case Control::编辑框图中图标题:
            return true;
        default:
            return false;
    }
}
