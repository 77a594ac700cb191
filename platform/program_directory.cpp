#include "platform/program_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/codepage.h"
#include "platform/files.h"

namespace {

constexpr const char* kProgramSubfolder = "/orvanel";

// Judged as the program's own writes will be: with its effective ids and capabilities.
bool may_make_files_in(const Text& folder) {
    return is_directory(folder) &&
           ::faccessat(AT_FDCWD, utf8_from_text(folder).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Makes `path` and every missing folder above it; a failure names the folder that could not be
// made.
Done make_private_folders(const Text& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const Text part = slash == Text::npos ? path : path.substr(0, slash);
        if (::mkdir(utf8_from_text(part).c_str(), 0700) != 0 && errno != EEXIST) {
            const int error = errno;
            return make_failure(FailureKind::unwritable, part, {}, error);
        }
        if (slash == Text::npos) {
            return {};
        }
    }
}

}  // namespace

Text user_data_program_directory(const char* xdg_data_home, const char* home) {
    // The base directory rules: a relative value is invalid and is ignored.
    if (xdg_data_home != nullptr && xdg_data_home[0] == '/') {
        return text_from_utf8(xdg_data_home) + kProgramSubfolder;
    }
    if (home != nullptr && home[0] == '/') {
        return text_from_utf8(home) + "/.local/share" + kProgramSubfolder;
    }
    return {};
}

Result<Text> choose_program_directory(const Text& executable_folder, const char* xdg_data_home,
                                      const char* home) {
    if (may_make_files_in(executable_folder)) {
        return executable_folder;
    }
    const Text data = user_data_program_directory(xdg_data_home, home);
    if (data.empty()) {
        return make_failure(FailureKind::system, {}, {}, ENOENT);
    }
    if (const Done made = make_private_folders(data); !made) {
        return made.failure();
    }
    if (!may_make_files_in(data)) {
        return make_failure(FailureKind::unwritable, data, {},
                            is_directory(data) ? EACCES : ENOTDIR);
    }
    return data;
}

Result<Text> choose_program_directory(const Text& executable_folder) {
    return choose_program_directory(executable_folder, std::getenv("XDG_DATA_HOME"),
                                    std::getenv("HOME"));
}
