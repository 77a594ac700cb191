#include "platform/windows/window_dpi.h"

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

// A function of user32 by name, null where this Windows lacks it. The program imports user32, so
// the module is loaded for the whole process.
template <typename Function>
Function user32_function(const char* name) {
    static const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) {
        return nullptr;
    }
    // GetProcAddress returns every function under one type; the name says which one it is.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

// The system's density, the one Windows before 10 gives every window of a program that says it
// is aware of densities (and then leaves it to the program to scale).
DpiScale system_dpi_scale() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        return DpiScale();
    }
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? DpiScale(dpi) : DpiScale();
}

}  // namespace

DpiScale dpi_scale_of(HWND window) {
    static const auto get_dpi_for_window =
        user32_function<GetDpiForWindowFunction>("GetDpiForWindow");
    return get_dpi_for_window != nullptr ? DpiScale(int(get_dpi_for_window(window)))
                                         : system_dpi_scale();
}

int system_metric_at(int index, DpiScale scale) {
    static const auto for_dpi =
        user32_function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    return for_dpi != nullptr ? for_dpi(index, UINT(scale.dpi())) : GetSystemMetrics(index);
}

RECT outer_rect_for(RECT client, DWORD style, DWORD extended_style, DpiScale scale) {
    static const auto for_dpi =
        user32_function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    RECT outer = client;
    if (for_dpi == nullptr ||
        for_dpi(&outer, style, FALSE, extended_style, UINT(scale.dpi())) == 0) {
        outer = client;
        AdjustWindowRectEx(&outer, style, FALSE, extended_style);
    }
    return outer;
}

bool non_client_metrics_at(NONCLIENTMETRICSW& metrics, DpiScale scale) {
    static const auto for_dpi =
        user32_function<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
    metrics = {};
    metrics.cbSize = sizeof metrics;
    if (for_dpi != nullptr &&
        for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, UINT(scale.dpi())) != 0) {
        return true;
    }
    return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != 0;
}
