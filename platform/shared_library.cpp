#include "platform/shared_library.h"

#include <dlfcn.h>

#include <string>
#include <utility>

#include "platform/codepage.h"

Result<SharedLibrary> SharedLibrary::open(const Text& path_or_name) {
    if (path_or_name.empty()) {
        // dlopen(nullptr) would hand back the program itself.
        return make_failure(FailureKind::library_missing, {}, "no library named");
    }
    const std::string native = utf8_from_text(path_or_name);
    void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        return make_failure(FailureKind::library_missing, path_or_name,
                            why != nullptr ? text_from_utf8(why) : "cannot load " + path_or_name);
    }
    return SharedLibrary(handle);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

void* SharedLibrary::find_symbol(const char* name) const {
    if (handle_ == nullptr || name == nullptr) {
        return nullptr;
    }
    return dlsym(handle_, name);
}
