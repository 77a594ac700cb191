#include "library/drop_import.h"

#include "editor/overlay.h"
#include "library/default_pictures.h"
#include "platform/files.h"

std::int32_t next_free_picture_number(const Text& program_directory) {
    std::int32_t number = count_files(default_picture_folder(program_directory)) + 1;
    while (path_exists(numbered_picture_path(program_directory, number))) {
        ++number;
    }
    return number;
}

std::optional<std::int32_t> file_dropped_picture(const Text& program_directory, const Text& path) {
    // Another copy of the program may take the same number meanwhile: the next one is tried.
    const std::int32_t first = next_free_picture_number(program_directory);
    const NewFile filed = copy_to_new_file(path, [&](int attempt) {
        return numbered_picture_path(program_directory, first + attempt);
    });
    if (!filed.path) {
        return std::nullopt;
    }
    return first + filed.attempt;
}

namespace {

void import_files_showing(Controls& controls, const Text& program_directory, const TextList& paths,
                          const Text& shown, Text& dropped_picture_path) {
    dropped_picture_path = shown;
    if (controls.checked(Control::选择框图中图)) {
        // The inset has no library of its own: only the file shown matters.
        controls.set_picture_from_file(Control::图片框图中图, dropped_picture_path);
        refresh_overlay(controls);
        return;
    }
    // Each file is filed as if it had been dropped alone; the box is set once, to the one shown,
    // because every other picture would be replaced at once.
    controls.set_picture_from_file(Control::图片框主图, dropped_picture_path);
    for (const Text& path : paths) {
        file_dropped_picture(program_directory, path);
    }
}

}  // namespace

void import_dropped_files(Controls& controls, const Text& program_directory, const TextList& paths,
                          Text& dropped_picture_path) {
    if (!paths.empty()) {
        import_files_showing(controls, program_directory, paths, paths.back(),
                             dropped_picture_path);
    }
}

void import_opened_files(Controls& controls, const Text& program_directory, const TextList& paths,
                         Text& dropped_picture_path) {
    if (!paths.empty()) {
        import_files_showing(controls, program_directory, paths, paths.front(),
                             dropped_picture_path);
    }
}
