#pragma once
// The window program's own command line: `orvanel [选项] [图片文件…]`. A desktop's "Open with"
// starts it with the files chosen; a file manager's terminal user asks it for help or its
// version, which needs no display.

#include <span>
#include <string>
#include <vector>

#include "text/text.h"

struct ProgramCommandLine {
    enum class Action { window, help, version, usage_error };
    Action action = Action::window;
    // Files to open as if dropped, as given (the file system's bytes, perhaps relative).
    std::vector<std::string> files;
    Text error;  // for a usage error: what is wrong, naming the option
};

// `arguments` are those after the program's name. "--" ends the options: every later argument
// is a file, even one that starts with "-".
ProgramCommandLine parse_program_command_line(std::span<const std::string> arguments);

// The help page, in the program's code page.
Text program_help_text();

// Exit statuses of the information actions; the window's own end is Qt's.
inline constexpr int kProgramCommandDone = 0;
inline constexpr int kProgramUsageError = 2;
