#pragma once
// The frame's captions follow the editors beside it: every run recomputes all overlay labels
// from all caption editors, with a placeholder where the headline or the ticker line is empty.

#include "frame/controls.h"

inline constexpr const char* kHeadlinePlaceholder = "把图片拖到这里放手，就可以改图";
// Its commas are ASCII commas, unlike the headline placeholder's full-width one.
inline constexpr const char* kScrollingTitlePlaceholder =
    "在右边的滚动标题框里写下滚动新闻,写好后点击保存,一张新闻截图就做好了";
inline constexpr const char* kPictureInPictureTitlePlaceholder = "图中图标题";

void refresh_overlay(Controls& controls);

// The editors whose every change refreshes the overlay.
bool is_caption_editor(Control control);
