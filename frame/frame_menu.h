#pragma once
// The frame's context menu, the same on both systems: its entries in order. Each entry's key does
// the same anywhere in the window (ui/main_window.cpp on Linux, ui/windows/frame_keys.h on
// Windows).

inline constexpr const char* kCopyPictureEntry = "复制图片";
inline constexpr const char* kPastePictureEntry = "粘贴图片";
inline constexpr const char* kSaveEntry = "保存";
inline constexpr const char* kSaveAsEntry = "另存为…";
inline constexpr const char* kExportClipEntry = "导出动态新闻…";
