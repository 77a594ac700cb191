#pragma once
// "导出动态新闻…": the frame as a news clip wherever the user chooses in the desktop's save dialog,
// with a progress window that can cancel it.

#include <span>

#include "platform/desktop.h"
#include "render/clip_file.h"
#include "render/made_frame.h"
#include "text/date_time.h"

inline constexpr const char* kExportClipTitle = "导出动态新闻";
inline constexpr const char* kExportProgressTitle = "正在导出动态新闻";
inline constexpr const char* kExportFailedCaption = "导出失败";

struct ClipExportKind {
    FileKind file;
    ClipFormat format;
};

// What the dialog offers, MP4 first: every chat app plays it, and it is the smallest.
std::span<const ClipExportKind> clip_export_kinds();

struct ClipExportTarget {
    Text path;
    ClipFormat format;
};

// A name ending in an offered kind's extension (any case) is written in that kind, whatever was
// selected; any other name is the selected kind's, with its extension added.
ClipExportTarget clip_export_target(const ChosenFile& chosen);

// The handler of "导出动态新闻…": asks for the file, makes the clip of the frame as it is now
// with a progress window, and tells the user only when it failed. A cancelled or failed export
// leaves nothing under the chosen name.
void export_clip_chosen(const MadeFrame& frame, Desktop& desktop, const DateTime& now);
