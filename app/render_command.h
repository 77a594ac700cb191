#pragma once
// `orvanel render …`: frames made without a window and without a display, for scripts, chat bots
// and batch work, the same on every system: the arguments, the help and version, the exit status.
// What making frames needs of the system (Qt's offscreen platform on Linux, nothing on Windows)
// is set up only once frames are to be made.

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "frame/control_table.h"

// True when the arguments after the program's name ask for the command rather than the window.
bool is_render_command(std::span<const std::string> arguments);

// Runs it to its end; the exit status (0 done, 1 a failed input or output, 2 a usage error).
// `arguments` come after "render", in UTF-8. `prepare` sets the system up and answers the
// window's button face, which empty and transparent parts of the frame show.
int run_render_command(std::span<const std::string> arguments, const std::function<Rgb()>& prepare);

// The skinned window's button face, so that a rendered frame matches the window's "保存" to the
// byte; nothing when the built-in skin gives none, and the system's own face is the window's.
std::optional<Rgb> skinned_button_face();
