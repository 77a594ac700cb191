#pragma once
// The program directory: the one folder that holds every file the program writes (the default
// pictures, the saved frames, the settings file and the skin library). A copy run from a folder
// of its own keeps them beside itself; an installed copy, whose folder belongs to the system,
// keeps them in the user's data folder.

#include "text/text.h"

// The folder chosen, or why there is none.
struct ProgramDirectory {
    Text path;             // empty when no folder could be had
    int error_number = 0;  // then: the system's error number of the step that failed
    bool found() const { return !path.empty(); }
};

#ifdef _WIN32
// `executable_folder` when this process may make files in it; otherwise
// "<local_app_data>/orvanel", made on first use.
ProgramDirectory choose_program_directory(const Text& executable_folder,
                                          const Text& local_app_data);
#else
// "<data>/orvanel", where <data> is `xdg_data_home` when it is an absolute path, else
// "<home>/.local/share"; empty when neither gives one. Either argument may be null (unset).
Text user_data_program_directory(const char* xdg_data_home, const char* home);

// `executable_folder` when this process may make files in it; otherwise the user's data folder,
// made on first use (missing folders above it too, private to the user as the base directory
// rules ask).
ProgramDirectory choose_program_directory(const Text& executable_folder, const char* xdg_data_home,
                                          const char* home);
#endif

// The same for this process's environment (on Windows: the user's local application data).
ProgramDirectory choose_program_directory(const Text& executable_folder);
