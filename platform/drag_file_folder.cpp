#include "platform/drag_files.h"

#include <cstdlib>

#include "platform/codepage.h"

Text drag_file_folder(const char* xdg_cache_home, const char* home) {
    // The base directory rules: a relative value is invalid and is ignored.
    if (xdg_cache_home != nullptr && xdg_cache_home[0] == '/') {
        return text_from_utf8(xdg_cache_home) + kDragFileSubfolder;
    }
    if (home != nullptr && home[0] == '/') {
        return text_from_utf8(home) + "/.cache" + kDragFileSubfolder;
    }
    return {};
}

Text drag_file_folder() {
    return drag_file_folder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}
