#include "platform/curl_library.h"

#include <optional>

#include "platform/shared_library.h"

namespace {

// The library's name by its ABI, which has not changed in libcurl's 7.x and 8.x releases.
constexpr const char* kCurlLibrary = "libcurl.so.4";

class LoadedCurl {
  public:
    LoadedCurl() {
        LoadedLibrary loaded = SharedLibrary::open(kCurlLibrary);
        if (!loaded.library) {
            return;
        }
        library_ = std::move(loaded.library);
        const SharedLibrary& library = *library_;
        decltype(&curl_global_init) global_init = nullptr;
        const bool bound =
            library.bind(global_init, "curl_global_init") &&
            library.bind(functions_.easy_init, "curl_easy_init") &&
            library.bind(functions_.easy_setopt, "curl_easy_setopt") &&
            library.bind(functions_.easy_cleanup, "curl_easy_cleanup") &&
            library.bind(functions_.multi_init, "curl_multi_init") &&
            library.bind(functions_.multi_add_handle, "curl_multi_add_handle") &&
            library.bind(functions_.multi_remove_handle, "curl_multi_remove_handle") &&
            library.bind(functions_.multi_perform, "curl_multi_perform") &&
            library.bind(functions_.multi_poll, "curl_multi_poll") &&
            library.bind(functions_.multi_wakeup, "curl_multi_wakeup") &&
            library.bind(functions_.multi_info_read, "curl_multi_info_read") &&
            library.bind(functions_.multi_cleanup, "curl_multi_cleanup") &&
            library.bind(functions_.share_init, "curl_share_init") &&
            library.bind(functions_.share_setopt, "curl_share_setopt") &&
            library.bind(functions_.share_cleanup, "curl_share_cleanup") &&
            library.bind(functions_.slist_append, "curl_slist_append") &&
            library.bind(functions_.slist_free_all, "curl_slist_free_all");
        started_ = bound && global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    }

    const CurlFunctions* functions() const { return started_ ? &functions_ : nullptr; }

  private:
    std::optional<SharedLibrary> library_;
    CurlFunctions functions_{};
    bool started_ = false;
};

}  // namespace

const CurlFunctions* curl() {
    // Loaded for the rest of the process, never unloaded: a request may still run on another
    // thread at exit, and leak checkers can only name the allocations of loaded libraries.
    static const LoadedCurl* const loaded = new LoadedCurl();
    return loaded->functions();
}
