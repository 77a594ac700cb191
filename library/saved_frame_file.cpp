#include "library/saved_frame_file.h"

#include <cerrno>

#include "platform/files.h"
#include "platform/write_error_text.h"
#include "text/text_ops.h"

Text save_folder(const Text& program_directory) {
    return program_directory + "/" + kSaveFolderName;
}

Text saved_frame_path(const Text& program_directory, const DateTime& now, int copy) {
    const Text stem = save_folder(program_directory) + "/" + date_time_to_text(now);
    return copy <= 1 ? stem + ".jpg" : stem + "(" + integer_to_text(copy) + ").jpg";
}

SaveOutcome save_frame_file(ByteView bmp, const Text& program_directory, const DateTime& now) {
    const Text folder = save_folder(program_directory);
    SaveOutcome outcome{saved_frame_path(program_directory, now, 1), std::nullopt};
    if (bmp.empty()) {
        outcome.failure = SaveFailure{outcome.path, kFrameNotComposedReason};
        return outcome;
    }
    // The folder's own reason is the user's: the write below would only find it missing.
    if (!path_exists(folder)) {
        if (const Done made = create_folder(folder); !made) {
            outcome.failure =
                SaveFailure{outcome.path, write_error_text(made.failure().system_code)};
            return outcome;
        }
    }
    if (path_exists(folder) && !is_directory(folder)) {
        outcome.failure = SaveFailure{
            outcome.path, "软件目录下有一个名为“保存图片”的文件，占用了保存文件夹的名字"};
        return outcome;
    }
    // Two saves in the same second, by this program or another copy of it, never share a name.
    const Result<NewName> written = write_new_file(
        bmp, [&](int attempt) { return saved_frame_path(program_directory, now, attempt + 1); });
    if (!written) {
        outcome.failure =
            SaveFailure{outcome.path, write_error_text(written.failure().system_code)};
        return outcome;
    }
    outcome.path = written->path;
    return outcome;
}

Text save_failure_message(const SaveFailure& failure) {
    return failed_write_message("图片没有保存成功。", failure.path, failure.reason);
}

void show_save_outcome(const SaveOutcome& outcome, Desktop& desktop) {
    if (outcome.failure) {
        desktop.message_box(save_failure_message(*outcome.failure), kSaveFailedCaption,
                            MessageButtons::ok, MessageIcon::error);
        return;
    }
    desktop.message_box(kSavedMessage, kInfoCaption, MessageButtons::ok, MessageIcon::none);
    desktop.open_with_default_handler(outcome.path);
}
