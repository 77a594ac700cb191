#include "platform/windows/known_folders.h"

#include <windows.h>

#include <shlobj.h>

#include <memory>

#include "platform/windows/wide_text.h"

Text local_app_data() {
    wchar_t* folder = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &folder) != S_OK) {
        CoTaskMemFree(folder);
        return {};
    }
    const std::unique_ptr<wchar_t, void (*)(void*)> owned(folder, CoTaskMemFree);
    return text_path(folder);
}
