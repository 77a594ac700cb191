#include "platform/curl_library.h"

#include <optional>
#include <string>

namespace {

// The library's name by its ABI, which has not changed in libcurl's 7.x and 8.x releases.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// Called once, here, before any other function; never by the rest of the program.
#define ORVANEL_CURL_START_FUNCTIONS(X) X(curl_global_init)

struct CurlStart {
    ORVANEL_CURL_START_FUNCTIONS(ORVANEL_FUNCTION_POINTER)
};

class LoadedCurl {
  public:
    LoadedCurl() {
        CurlStart start;
        Result<SharedLibrary> loaded =
            open_bound_library(kCurlLibrary, [&](const SharedLibrary& library) {
                const char* missing =
                    ORVANEL_BIND_FUNCTIONS(library, start, ORVANEL_CURL_START_FUNCTIONS);
                return missing != nullptr
                           ? missing
                           : ORVANEL_BIND_FUNCTIONS(library, functions_, ORVANEL_CURL_FUNCTIONS);
            });
        if (!loaded) {
            error_ = loaded.failure().detail;
            return;
        }
        library_ = std::move(loaded).value();
        if (const CURLcode code = start.curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
            error_ = library_not_started(kCurlLibrary,
                                         "CURLcode " + std::to_string(static_cast<int>(code)));
        }
    }

    const CurlFunctions* functions() const { return error_.empty() ? &functions_ : nullptr; }
    const Text& error() const { return error_; }

  private:
    std::optional<SharedLibrary> library_;
    CurlFunctions functions_;
    Text error_;
};

const LoadedCurl& loaded() {
    // Loaded for the rest of the process, never unloaded: a request may still run on another
    // thread at exit, and leak checkers can only name the allocations of loaded libraries.
    static const LoadedCurl* const library = new LoadedCurl();
    return *library;
}

}  // namespace

const CurlFunctions* curl() {
    return loaded().functions();
}

Text curl_load_error() {
    return loaded().error();
}
