#pragma once
// A shared library loaded at run time and the functions it exports, bound by name. The library
// stays loaded exactly as long as its SharedLibrary object lives.

#include "platform/result.h"
#include "text/text.h"

class SharedLibrary {
  public:
    // A path with a "/" loads that file; a plain name searches the system's library path. Every
    // symbol is resolved while loading (RTLD_NOW), so a library with missing dependencies fails
    // here instead of at a later call, and its symbols stay local to it. A library that cannot be
    // loaded is a `library_missing` failure about `path_or_name`, its detail the loader's words.
    static Result<SharedLibrary> open(const Text& path_or_name);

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

// ---- A library's functions, each named once
//
// A library's functions are listed once, as an X-macro:
//     #define ORVANEL_FOO_FUNCTIONS(X) X(foo_open) X(foo_read) X(foo_close)
// Inside a struct, ORVANEL_FOO_FUNCTIONS(ORVANEL_FUNCTION_POINTER) declares a pointer per
// function, typed and named as the function itself, so that every call through it gets the
// compiler's checks of the function's own declaration.
// ORVANEL_BIND_FUNCTIONS(library, functions, ORVANEL_FOO_FUNCTIONS) points each member of
// `functions` at the library's export of that name and is the name of the first function the
// library lacks (binding stops there), or null when it has them all.

// "::" because a member may not change what its own name means inside its struct.
#define ORVANEL_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;

#define ORVANEL_BIND_FUNCTIONS(library, functions, LIST)                            \
    ([](const SharedLibrary& bound_library, auto& bound_functions) -> const char* { \
        LIST(ORVANEL_BIND_FUNCTION_OR_RETURN_ITS_NAME)                              \
        return nullptr;                                                             \
    }((library), (functions)))

// One step of ORVANEL_BIND_FUNCTIONS, under the names it gives the library and the struct.
#define ORVANEL_BIND_FUNCTION_OR_RETURN_ITS_NAME(name)      \
    if (!bound_library.bind(bound_functions.name, #name)) { \
        return #name;                                       \
    }

// Why a library is of no use to the program, in the words it shows and logs: `failure` is what
// SharedLibrary::open said.
inline Text library_not_loaded(const Failure& failure) {
    return "无法载入 " + failure.file + "：" + failure.detail;
}
inline Text library_lacks(const Text& library, const char* function) {
    return library + " 没有 " + function;
}
inline Text library_not_started(const Text& library, const Text& why) {
    return "无法启动 " + library + "：" + why;
}

// Opens the library of that name and binds its functions with `bind`, which takes the library and
// gives what ORVANEL_BIND_FUNCTIONS gives: the first function it lacks, or null. The library, or
// a `library_missing` failure whose detail says which step failed in the words above.
template <typename Bind>
Result<SharedLibrary> open_bound_library(const Text& name, Bind&& bind) {
    Result<SharedLibrary> loaded = SharedLibrary::open(name);
    if (!loaded) {
        Failure failure = loaded.failure();
        failure.detail = library_not_loaded(failure);
        return failure;
    }
    if (const char* missing = bind(*loaded)) {
        return make_failure(FailureKind::library_missing, name, library_lacks(name, missing));
    }
    return loaded;
}
