#include "library/drop_import.h"

#include <vector>

#include "editor/overlay.h"
#include "library/default_pictures.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/write_error_text.h"
#include "text/text_ops.h"

namespace {

// Tells the user about the files of one drop that could not be filed, in one box: a full or
// read-only disk fails every file of the drop alike, and one box per file would only repeat it.
void report_unfiled(Desktop& desktop, const std::vector<SaveFailure>& failures) {
    if (failures.empty()) {
        return;
    }
    Text message = failed_write_message("图片没有存入“默认主图”。", failures.front().path,
                                        failures.front().reason);
    if (failures.size() > 1) {
        message += "\r\n\r\n这次拖入的文件中共有 " +
                   integer_to_text(static_cast<std::int32_t>(failures.size())) + " 个没有存入。";
    }
    desktop.message_box(message, kDropFailedCaption, MessageButtons::ok, MessageIcon::error);
}

}  // namespace

std::int32_t next_free_picture_number(const Text& program_directory) {
    std::int32_t number = count_files(default_picture_folder(program_directory)) + 1;
    while (path_exists(numbered_picture_path(program_directory, number))) {
        ++number;
    }
    return number;
}

FiledPicture file_dropped_picture(const Text& program_directory, const ReadableFile& file) {
    // Before the first browse the folder does not exist yet, and a drop then only shows.
    if (!is_directory(default_picture_folder(program_directory))) {
        return {};
    }
    // Another copy of the program may take the same number meanwhile: the next one is tried.
    const std::int32_t first = next_free_picture_number(program_directory);
    const Result<NewName> filed = copy_to_new_file(file, [&](int attempt) {
        return numbered_picture_path(program_directory, first + attempt);
    });
    if (filed) {
        return {first + filed->attempt, std::nullopt};
    }
    const Failure& failure = filed.failure();
    log_line(LogCategory::library, "drop: not filed: " + failure.describe());
    if (failure.kind == FailureKind::unreadable) {
        return {};
    }
    return {std::nullopt, SaveFailure{failure.file, write_error_text(failure.system_code)}};
}

namespace {

void import_files_showing(Controls& controls, Desktop& desktop, const Text& program_directory,
                          const TextList& paths, std::size_t shown, Text& dropped_picture_path) {
    dropped_picture_path = paths[shown];
    if (controls.checked(Control::选择框图中图)) {
        // The inset has no library of its own: only the file shown matters.
        controls.set_picture_from_file(Control::图片框图中图, dropped_picture_path);
        refresh_overlay(controls);
        return;
    }
    // Each file is filed as if it had been dropped alone; the box is set once, to the one shown,
    // because every other picture would be replaced at once. Each is opened once for all it is
    // read for, so what is shown and what is filed are the same file, even if another is given
    // its name meanwhile.
    std::vector<SaveFailure> failures;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::optional<ReadableFile> file = ReadableFile::open(paths[i]);
        if (i == shown) {
            if (file) {
                controls.set_picture_from_opened_file(Control::图片框主图, *file);
            } else {
                controls.set_picture(Control::图片框主图, ByteView());
            }
        }
        if (!file) {
            continue;
        }
        FiledPicture filed = file_dropped_picture(program_directory, *file);
        if (filed.failure) {
            failures.push_back(std::move(*filed.failure));
        }
    }
    report_unfiled(desktop, failures);
}

}  // namespace

void import_dropped_files(Controls& controls, Desktop& desktop, const Text& program_directory,
                          const TextList& paths, Text& dropped_picture_path) {
    if (!paths.empty()) {
        import_files_showing(controls, desktop, program_directory, paths, paths.size() - 1,
                             dropped_picture_path);
    }
}

void import_opened_files(Controls& controls, Desktop& desktop, const Text& program_directory,
                         const TextList& paths, Text& dropped_picture_path) {
    if (!paths.empty()) {
        import_files_showing(controls, desktop, program_directory, paths, 0, dropped_picture_path);
    }
}
