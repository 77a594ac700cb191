#include "platform/drag_files.h"
#include "platform/windows/known_folders.h"

Text drag_file_folder(const Text& local_app_data) {
    return local_app_data.empty() ? Text() : local_app_data + kDragFileSubfolder;
}

Text drag_file_folder() {
    return drag_file_folder(local_app_data());
}
