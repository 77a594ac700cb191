// A stand-in for the skin engine that the attachment tests put under the engine's name: every
// call is handed on to the real engine, and the last one is kept for the tests to query. The
// engine the program carries thus exports its entry point alone.

#include <dlfcn.h>

#include <memory>

#define SKIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using AttachFunction = int(const unsigned char*, int, const char*, int, int, int);

struct CallRecord {
    int calls = 0;
    int size = 0;
    int had_skin_bytes = 0;
    int result = 0;
};

CallRecord last_call;

struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};

// The real engine as the build made it, the file whose bytes the program carries; loaded at the
// first call and closed when this stand-in is unloaded.
AttachFunction* real_entry() {
    static const std::unique_ptr<void, LibraryCloser> engine(
        dlopen(ORVANEL_SKIN_ENGINE_FILE, RTLD_NOW | RTLD_LOCAL));
    return engine ? reinterpret_cast<AttachFunction*>(dlsym(engine.get(), "SkinH_AttachRes"))
                  : nullptr;
}

}  // namespace

// What the real engine answers; -1 when it cannot be reached, which no real answer is.
SKIN_EXPORT int SkinH_AttachRes(const unsigned char* skin_bytes, int size, const char* text, int a,
                                int b, int c) {
    AttachFunction* entry = real_entry();
    const int result = entry != nullptr ? entry(skin_bytes, size, text, a, b, c) : -1;
    last_call = CallRecord{last_call.calls + 1, size, skin_bytes != nullptr ? 1 : 0, result};
    return result;
}

// How often SkinH_AttachRes ran and what its last call received and answered. Any of the
// pointers may be null.
SKIN_EXPORT void SkinH_QueryLastCall(int* calls, int* size, int* had_skin_bytes, int* result) {
    if (calls != nullptr)
        *calls = last_call.calls;
    if (size != nullptr)
        *size = last_call.size;
    if (had_skin_bytes != nullptr)
        *had_skin_bytes = last_call.had_skin_bytes;
    if (result != nullptr)
        *result = last_call.result;
}
