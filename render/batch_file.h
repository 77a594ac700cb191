#pragma once
// The batch file: one frame a line, each line a JSON object whose keys are the frame's inputs by
// their option names ("headline", "inset-title", "today": true …) plus "output", the file to
// write. JSON Lines rather than CSV because captions hold commas, quotes and line breaks, which
// JSON escapes one standard way and CSV in several; and a line stands alone, so one broken line
// is reported by its number while every other line is made. Blank lines are skipped.

#include <optional>
#include <string>
#include <vector>

#include "render/command_line.h"

struct BatchLine {
    int number = 0;  // from 1, as an editor counts lines
    FrameRequest frame;
    RenderOutput output;
    // The line's own description of its picture ("alt"), UTF-8 and made safe; nothing where the
    // frame's own is written.
    std::optional<std::string> alt_text;
    Text error;  // what is wrong with the line, naming the key; empty when it can be rendered
    bool ok() const { return error.empty(); }
};

// One line over `defaults` (the command line's frame options). A relative path is taken from
// `folder`, the batch file's own, so a batch file travels with its pictures.
BatchLine parse_batch_line(std::string_view line, int number, const FrameRequest& defaults,
                           const Text& folder);

struct BatchFile {
    std::vector<BatchLine> lines;
    Text error;  // set when the file itself cannot be read
};

BatchFile read_batch_file(const Text& path, const FrameRequest& defaults);
