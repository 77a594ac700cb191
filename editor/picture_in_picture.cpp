#include "editor/picture_in_picture.h"

#include <array>

#include "assets/builtin_pictures.h"

namespace {

// In the order they appear and disappear.
constexpr std::array kInsetControls = {
    Control::透明标签图中图,
    Control::图片框图中图,
    Control::标签图中图,
    Control::编辑框图中图标题,
};

constexpr std::array kBrowseButtons = {Control::按钮下一张, Control::按钮上一张};

void switch_on(Controls& controls) {
    controls.set_caption(Control::选择框图中图, kCaptionInPictureInPictureMode);
    controls.set_picture(Control::图片框主图, assets::pip_background_picture());
    for (const Control control : kInsetControls) {
        controls.set_shown(control, true);
    }
    for (const Control control : kBrowseButtons) {
        controls.set_enabled(control, false);
    }
}

void switch_off(Controls& controls, const Text& dropped_picture_path) {
    controls.set_caption(Control::选择框图中图, kCaptionInNormalMode);
    for (const Control control : kInsetControls) {
        controls.set_shown(control, false);
    }
    for (const Control control : kBrowseButtons) {
        controls.set_enabled(control, true);
    }
    if (dropped_picture_path.empty()) {
        controls.set_picture(Control::图片框主图, assets::default_picture_6());
    } else {
        controls.set_picture_from_file(Control::图片框主图, dropped_picture_path);
    }
}

}  // namespace

void switch_picture_in_picture(Controls& controls, const Text& dropped_picture_path) {
    if (controls.caption(Control::选择框图中图) == kCaptionInNormalMode) {
        switch_on(controls);
    } else {
        switch_off(controls, dropped_picture_path);
    }
}
