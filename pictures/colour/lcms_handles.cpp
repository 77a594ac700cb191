#include "pictures/colour/lcms_handles.h"

namespace {

void stay_silent(cmsContext, cmsUInt32Number, const char*) {}

struct LcmsContextDeleter {
    void operator()(cmsContext context) const { cmsDeleteContext(context); }
};

}  // namespace

cmsContext quiet_lcms_context() {
    static const std::unique_ptr<_cmsContext_struct, LcmsContextDeleter> context = [] {
        std::unique_ptr<_cmsContext_struct, LcmsContextDeleter> made(
            cmsCreateContext(nullptr, nullptr));
        if (made != nullptr) {
            cmsSetLogErrorHandlerTHR(made.get(), stay_silent);
        }
        return made;
    }();
    return context.get();
}
