#pragma once
// What writes cut short by a kill or a power loss leave in the program's folders: temporary files
// that never took their names. Removed at the next start, and never counted as pictures meanwhile.

#include "text/text.h"

// Cleans the program directory, the default picture folder and the save folder.
void remove_unfinished_writes_of_program(const Text& program_directory);
