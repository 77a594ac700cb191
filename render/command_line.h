#pragma once
// `orvanel render`'s arguments read into plain values. The arguments arrive as the system gives
// them, UTF-8; every text and path is checked and converted to the program's code page here.

#include <optional>
#include <span>
#include <string>

#include "render/clip_format.h"
#include "render/frame_request.h"
#include "render/output_format.h"

struct RenderOutput {
    Text path;  // empty for standard output
    OutputFormat format = OutputFormat::png;
    bool to_standard_output() const { return path.empty(); }
};

// A news clip to make of the frame instead of a still picture.
struct ClipOutput {
    Text path;
    ClipFormat format = ClipFormat::mp4;
    double seconds = 0;  // 0: one pass of the ticker
};

struct RenderCommand {
    // One frame, or in a batch what every line starts from before its own fields.
    FrameRequest frame;
    std::optional<RenderOutput> output;  // set for one frame
    std::optional<Text> batch;           // set for a batch file
    std::optional<ClipOutput> clip;      // set for a clip (--animate)
    // --alt-text: the frame's description printed instead of any file written.
    bool alt_text_only = false;
};

struct ParsedCommandLine {
    enum class Action { render, help, version, usage_error };
    Action action = Action::usage_error;
    RenderCommand command;
    Text error;  // for a usage error: what is wrong, naming the option
};

// `arguments` are those after "render".
ParsedCommandLine parse_render_command_line(std::span<const std::string> arguments);

// The help page, in the program's code page.
Text render_help_text();
