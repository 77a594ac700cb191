#pragma once
// The inputs of a frame by name, one table for the command line ("--month 7") and the batch file
// ({"month": "7"}), so both always take the same inputs under the same names.

#include <span>
#include <string_view>

#include "render/frame_request.h"

struct FrameField {
    const char* name;  // ASCII; an option is "--" and the name, a batch key the name itself
    // Exactly one of these is set: a text or file the field takes, or a switch it turns on.
    std::optional<Text> FrameRequest::*value;
    bool FrameRequest::*flag;
    bool is_file;  // a path, resolved against the batch file's folder when relative
};

std::span<const FrameField> frame_fields();

// The field of that name, or null.
const FrameField* find_frame_field(std::string_view name);
