#include "library/paste_import.h"

#include "library/drop_import.h"
#include "platform/files.h"
#include "platform/write_error_text.h"

Text pasted_picture_path(const Text& program_directory) {
    return program_directory + "/" + kPastedPictureFileName;
}

void paste_picture(Controls& controls, Desktop& desktop, const Text& program_directory,
                   const ClipboardPicture& clipboard, Text& dropped_picture_path) {
    if (!clipboard.files.empty()) {
        import_dropped_files(controls, desktop, program_directory, clipboard.files,
                             dropped_picture_path);
        return;
    }
    if (clipboard.picture.empty()) {
        desktop.message_box(kNothingToPasteMessage, kInfoCaption, MessageButtons::ok,
                            MessageIcon::none);
        return;
    }
    const Text path = pasted_picture_path(program_directory);
    // A failed write leaves the previous paste's file in place: importing it would show an older
    // picture than the one the user pasted.
    if (const Done written = write_file_atomically(path, view_of(clipboard.picture)); !written) {
        desktop.message_box(failed_write_message("图片没有粘贴成功。", path,
                                                 write_error_text(written.failure().system_code)),
                            kPasteFailedCaption, MessageButtons::ok, MessageIcon::error);
        return;
    }
    import_dropped_files(controls, desktop, program_directory, {path}, dropped_picture_path);
}
