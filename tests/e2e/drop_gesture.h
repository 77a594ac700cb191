#pragma once
// A file dragged by hand from another program onto the frame of the program under test.

#include <filesystem>

#include "e2e/program_under_test.h"

// Starts a drag source showing `file` where it does not cover the main window, presses on it,
// moves onto the frame in steps as a hand would and lets go there. What the source reported of
// the drag's end ("drag ended: copied\n" when the drop was taken), once it has ended.
std::string drag_onto_frame(ProgramUnderTest& program, const XSession& x,
                            const std::filesystem::path& file);
