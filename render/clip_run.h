#pragma once
// `orvanel render --animate`: the frame made as the request asks, then written as a news clip
// with a progress bar on `messages` when it is a terminal. Ctrl+C (or a polite kill) stops it
// cleanly, leaving no file behind.

#include <cstdio>

#include "frame/control_table.h"
#include "platform/result.h"
#include "render/command_line.h"
#include "text/date_time.h"

// A failure's detail is the message to print.
Done render_clip(const FrameRequest& request, const ClipOutput& output, Rgb background,
                 const DateTime& now, std::FILE* messages);
