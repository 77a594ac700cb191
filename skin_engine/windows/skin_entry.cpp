// The engine's exported entry point on Windows. Everything else in the library stays inside it.

#include <windows.h>

#include <span>

#include "skin_engine/skin_format.h"
#include "skin_engine/windows/skinned_windows.h"

namespace {

// Once the program's windows run procedures that live here, unloading this library would leave
// them calling into unmapped memory; so the first attached skin pins it for the whole process.
void stay_loaded() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&stay_loaded), &self);
}

}  // namespace

// Attaches the skin file held in `skin_bytes` to the calling thread's windows: 1 when it is in
// force, 0 when nothing changed (no bytes, or a skin this engine cannot read). Call it on the
// thread that owns the windows. The text and the three numbers are reserved and ignored.
extern "C" __declspec(dllexport) int SkinH_AttachRes(const unsigned char* skin_bytes, int size,
                                                     const char* /*text*/, int, int, int) {
    if (skin_bytes == nullptr || size <= 0) {
        return 0;
    }
    // The theme is a copy: the caller may free its buffer as soon as this returns.
    skin::ParseResult parsed =
        skin::parse_skin(std::span<const std::uint8_t>(skin_bytes, static_cast<std::size_t>(size)));
    if (!parsed.theme) {
        return 0;
    }
    stay_loaded();
    skin::attach_to_thread_windows(std::move(*parsed.theme));
    return 1;
}
