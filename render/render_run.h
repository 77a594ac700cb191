#pragma once
// Runs a parsed `orvanel render`: one frame to its file or to standard output, or a batch file
// with its frames made in parallel on every core. Messages go to `messages` in UTF-8, each naming
// the file or the batch line; a batch run shows a progress bar there when it is a terminal, and
// ends with a summary.

#include <cstdio>

#include "frame/control_table.h"
#include "render/command_line.h"
#include "text/date_time.h"

inline constexpr int kRenderSucceeded = 0;
inline constexpr int kRenderFailed = 1;  // a picture could not be read or a file written
inline constexpr int kRenderUsageError = 2;

// `background` is the window's button face; `now` the one clock reading every frame of the run
// that asks for today's date takes. The exit status.
int run_render(const RenderCommand& command, Rgb background, const DateTime& now,
               std::FILE* standard_output, std::FILE* messages);
