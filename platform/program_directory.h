#pragma once
// The program directory: the one folder that holds every file the program writes (the default
// pictures, the saved frames, the settings file and the skin library). A copy run from a folder
// of its own keeps them beside itself; an installed copy, whose folder belongs to the system,
// keeps them in the user's data folder.

#include "platform/result.h"
#include "text/text.h"

// The folder chosen, or why there is none: an `unwritable` failure about the folder that could
// not be made or written, or a `system` one with no folder when there is no data folder to make.
// Its system code is the error number of the step that failed, never 0.

#ifdef _WIN32
// `executable_folder` when this process may make files in it; otherwise
// "<local_app_data>/orvanel", made on first use.
Result<Text> choose_program_directory(const Text& executable_folder, const Text& local_app_data);
#else
// "<data>/orvanel", where <data> is `xdg_data_home` when it is an absolute path, else
// "<home>/.local/share"; empty when neither gives one. Either argument may be null (unset).
Text user_data_program_directory(const char* xdg_data_home, const char* home);

// `executable_folder` when this process may make files in it; otherwise the user's data folder,
// made on first use (missing folders above it too, private to the user as the base directory
// rules ask).
Result<Text> choose_program_directory(const Text& executable_folder, const char* xdg_data_home,
                                      const char* home);
#endif

// The same for this process's environment (on Windows: the user's local application data).
Result<Text> choose_program_directory(const Text& executable_folder);
