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

std::optional<std::int32_t> file_dropped_picture(const Text& program_directory,
                                                 const ReadableFile& file) {
    // Another copy of the program may take the same number meanwhile: the next one is tried.
    const std::int32_t first = next_free_picture_number(program_directory);
    const NewFile filed = copy_to_new_file(file, [&](int attempt) {
        return numbered_picture_path(program_directory, first + attempt);
    });
    if (!filed.path) {
        return std::nullopt;
    }
    return first + filed.attempt;
}

void import_dropped_files(Controls& controls, const Text& program_directory, const TextList& paths,
                          Text& dropped_picture_path) {
    if (paths.empty()) {
        return;
    }
    dropped_picture_path = paths.back();
    if (controls.checked(Control::选择框图中图)) {
        // The inset has no library of its own: only the last file of the drop matters.
        controls.set_picture_from_file(Control::图片框图中图, dropped_picture_path);
        refresh_overlay(controls);
        return;
    }
    // Each file is filed as if it had been dropped alone; the box is set once, to the last one,
    // because every earlier picture would be replaced at once. Each is opened once for all it is
    // read for, so what is shown and what is filed are the same file, even if another is given
    // its name meanwhile.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::optional<ReadableFile> file = ReadableFile::open(paths[i]);
        if (i + 1 == paths.size()) {
            if (file) {
                controls.set_picture_from_opened_file(Control::图片框主图, *file);
            } else {
                controls.set_picture(Control::图片框主图, ByteView());
            }
        }
        if (file) {
            file_dropped_picture(program_directory, *file);
        }
    }
}
