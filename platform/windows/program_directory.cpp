#include "platform/program_directory.h"

#include <windows.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/windows/known_folders.h"
#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

namespace {

// Judged by doing it: a file made and gone again. Folder permissions on Windows are lists of
// rules that only an attempt reads right.
bool may_make_files_in(const Text& folder) {
    if (!is_directory(folder)) {
        return false;
    }
    const std::wstring probe = system_path(folder + "/.orvanel-probe.tmp");
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

}  // namespace

Result<Text> choose_program_directory(const Text& executable_folder, const Text& local_app_data) {
    if (may_make_files_in(executable_folder)) {
        return executable_folder;
    }
    if (local_app_data.empty()) {
        return make_failure(FailureKind::system, {}, {}, ENOENT);
    }
    const Text data = local_app_data + "/orvanel";
    if (Done made = create_folder(data); !made) {
        return made.failure();
    }
    if (!may_make_files_in(data)) {
        return make_failure(FailureKind::unwritable, data, {}, EACCES);
    }
    return data;
}

Result<Text> choose_program_directory(const Text& executable_folder) {
    // The user's data folder is asked of the shell only when the program's own folder will not
    // do: that loads the shell's and OLE's libraries, which a start from a writable folder (a
    // portable copy) then never needs before its window is up.
    if (may_make_files_in(executable_folder)) {
        return executable_folder;
    }
    return choose_program_directory(executable_folder, local_app_data());
}
