#include "pictures/heif/heif_library.h"

#include "platform/codepage.h"

// The Windows program links libheif and its codecs statically, so nothing is loaded at run time:
// the functions are the linked ones, and only libheif's own start can fail.

namespace {

#define ORVANEL_LINKED_FUNCTION(name) functions_.name = &::name;

class StartedHeif {
  public:
    StartedHeif() {
        ORVANEL_HEIF_FUNCTIONS(ORVANEL_LINKED_FUNCTION)
        // The codecs it registers here live for the rest of the process.
        if (const heif_error started = heif_init(nullptr); started.code != heif_error_Ok) {
            error_ = library_not_started(
                "libheif", text_from_utf8(started.message != nullptr ? started.message : ""));
        }
    }

    bool started() const { return error_.empty(); }
    const Text& error() const { return error_; }
    const HeifFunctions& functions() const { return functions_; }

  private:
    HeifFunctions functions_;
    Text error_;
};

#undef ORVANEL_LINKED_FUNCTION

const StartedHeif& started() {
    static const StartedHeif* const library = new StartedHeif();
    return *library;
}

}  // namespace

bool load_libheif() {
    return started().started();
}

Text libheif_load_error() {
    return started().error();
}

const HeifFunctions& libheif() {
    return started().functions();
}
