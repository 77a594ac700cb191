// Libraries loaded by Windows' loader: a path is loaded with the folder it lies in searched for
// its own dependencies, as a DLL beside a program expects.

#include "platform/shared_library.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

namespace {

// Why `path_or_name` did not load, in the loader's own words for the last failure.
Failure load_failure(const Text& path_or_name) {
    const DWORD error = GetLastError();
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    const std::unique_ptr<wchar_t, HLOCAL (*)(HLOCAL)> owned(message, LocalFree);
    std::wstring_view words(message != nullptr ? message : L"", length);
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r')) {
        words.remove_suffix(1);
    }
    return make_failure(FailureKind::library_missing, path_or_name,
                        text_from_wide(words) + " (error " + std::to_string(error) + ")",
                        error_number_of(error));
}

}  // namespace

Result<SharedLibrary> SharedLibrary::open(const Text& path_or_name) {
    if (path_or_name.empty()) {
        return make_failure(FailureKind::library_missing, {}, "no library named");
    }
    // No box from the system for a library that cannot be loaded: the caller tells the user.
    const UINT previous_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const bool is_path = path_or_name.find('/') != Text::npos;
    HMODULE module = LoadLibraryExW(system_path(path_or_name).c_str(), nullptr,
                                    is_path ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
    // Made before SetErrorMode can change the last error.
    Result<SharedLibrary> loaded = module != nullptr
                                       ? Result<SharedLibrary>(SharedLibrary(module))
                                       : Result<SharedLibrary>(load_failure(path_or_name));
    SetErrorMode(previous_mode);
    return loaded;
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        if (handle_ != nullptr) {
            FreeLibrary(static_cast<HMODULE>(handle_));
        }
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(handle_));
    }
}

void* SharedLibrary::find_symbol(const char* name) const {
    if (handle_ == nullptr || name == nullptr) {
        return nullptr;
    }
    // A function's address as a plain address, as dlsym gives it.
    return reinterpret_cast<void*>(
        reinterpret_cast<std::uintptr_t>(GetProcAddress(static_cast<HMODULE>(handle_), name)));
}
