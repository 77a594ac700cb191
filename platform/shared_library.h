#pragma once
// A shared library loaded at run time and the functions it exports, bound by name. The library
// stays loaded exactly as long as its SharedLibrary object lives.

#include <optional>
#include <string>

#include "text/text.h"

// Either the loaded library or why it could not be loaded.
struct LoadedLibrary;

class SharedLibrary {
  public:
    // A path with a "/" loads that file; a plain name searches the system's library path. Every
    // symbol is resolved while loading (RTLD_NOW), so a library with missing dependencies fails
    // here instead of at a later call, and its symbols stay local to it.
    static LoadedLibrary open(const Text& path_or_name);

    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    // The address of the exported symbol, or null when the library has no symbol of that name.
    void* find_symbol(const char* name) const;

    template <typename Function>
    Function* find_function(const char* name) const {
        return reinterpret_cast<Function*>(find_symbol(name));
    }

    // Points `function` at the export of that name; false (and null) when there is none.
    template <typename Function>
    bool bind(Function*& function, const char* name) const {
        function = find_function<Function>(name);
        return function != nullptr;
    }

  private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

struct LoadedLibrary {
    std::optional<SharedLibrary> library;
    std::string error;  // the loader's own words, for diagnostics; empty when loaded
};
