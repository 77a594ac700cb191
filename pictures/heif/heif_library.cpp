#include "pictures/heif/heif_library.h"

#include <optional>

#include "platform/codepage.h"

namespace {

// The library's name by its ABI, which has held since libheif 1.0.
constexpr const char* kHeifLibrary = "libheif.so.1";

// Called once, here, before any other function; never by the decoder.
#define ORVANEL_HEIF_START_FUNCTIONS(X) X(heif_init)

struct HeifStart {
    ORVANEL_HEIF_START_FUNCTIONS(ORVANEL_FUNCTION_POINTER)
};

class LoadedHeif {
  public:
    LoadedHeif() {
        HeifStart start;
        Result<SharedLibrary> loaded =
            open_bound_library(kHeifLibrary, [&](const SharedLibrary& library) {
                const char* missing =
                    ORVANEL_BIND_FUNCTIONS(library, start, ORVANEL_HEIF_START_FUNCTIONS);
                return missing != nullptr
                           ? missing
                           : ORVANEL_BIND_FUNCTIONS(library, functions_, ORVANEL_HEIF_FUNCTIONS);
            });
        if (!loaded) {
            error_ = loaded.failure().detail;
            return;
        }
        library_ = std::move(loaded).value();
        // The codecs it registers here live for the rest of the process, as the library does.
        if (const heif_error started = start.heif_init(nullptr); started.code != heif_error_Ok) {
            error_ = library_not_started(
                kHeifLibrary, text_from_utf8(started.message != nullptr ? started.message : ""));
        }
    }

    bool started() const { return error_.empty(); }
    const Text& error() const { return error_; }
    const HeifFunctions& functions() const { return functions_; }

  private:
    std::optional<SharedLibrary> library_;
    HeifFunctions functions_;
    Text error_;
};

const LoadedHeif& loaded() {
    // Never unloaded: a decode may still run on another thread at exit, and leak checkers can
    // only name the allocations of loaded libraries.
    static const LoadedHeif* const library = new LoadedHeif();
    return *library;
}

}  // namespace

bool load_libheif() {
    return loaded().started();
}

Text libheif_load_error() {
    return loaded().error();
}

const HeifFunctions& libheif() {
    return loaded().functions();
}
