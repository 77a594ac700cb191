#pragma once
// `orvanel render --animate`: the frame made as the request asks, then written as a news clip
// with a progress bar on `messages` when it is a terminal. Ctrl+C (or a polite kill) stops it
// cleanly, leaving no file behind.

#include <cstdio>

#include "frame/control_table.h"
#include "platform/result.h"
#include "render/command_line.h"
#include "text/date_time.h"

// What a program without the clip encoders (the Windows one, for now) says instead of a clip.
inline constexpr const char* kClipNotInThisVersion = "Windows 版还不能导出动态新闻。";

// A failure's detail is the message to print.
Done render_clip(const FrameRequest& request, const ClipOutput& output, Rgb background,
                 const DateTime& now, std::FILE* messages);
