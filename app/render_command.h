#pragma once
// `orvanel render …`: frames made without a window and without a display, for scripts, chat bots
// and batch work. Qt's offscreen platform is used whatever display there is, so the command runs
// the same on a server, over SSH and on a desktop.

// True when the arguments ask for the command rather than the window.
bool is_render_command(int argc, char** argv);

// Runs it to its end; the exit status (0 done, 1 a failed input or output, 2 a usage error).
int run_render_command(int argc, char** argv);
