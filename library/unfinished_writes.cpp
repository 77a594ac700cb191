#include "library/unfinished_writes.h"

#include "library/default_pictures.h"
#include "library/saved_frame_file.h"
#include "platform/files.h"

void remove_unfinished_writes_of_program(const Text& program_directory) {
    for (const Text& folder : {program_directory, default_picture_folder(program_directory),
                               save_folder(program_directory)}) {
        remove_unfinished_writes(folder);
    }
}
