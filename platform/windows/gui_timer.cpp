// The making thread's message loop carries the timer: a message-only window of that thread with
// one Windows timer, killed as soon as it fires so that it fires once.

#include "platform/gui_timer.h"

#include <windows.h>

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr const wchar_t* kTimerClass = L"OrvanelGuiTimer";

LRESULT CALLBACK timer_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_TIMER && w == kTimerId) {
        KillTimer(window, kTimerId);
        if (auto* fired = reinterpret_cast<std::function<void()>*>(
                GetWindowLongPtrW(window, GWLP_USERDATA))) {
            (*fired)();
        }
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

bool register_timer_class() {
    static const bool registered = [] {
        WNDCLASSEXW timer{};
        timer.cbSize = sizeof timer;
        timer.lpfnWndProc = timer_procedure;
        timer.hInstance = GetModuleHandleW(nullptr);
        timer.lpszClassName = kTimerClass;
        return RegisterClassExW(&timer) != 0;
    }();
    return registered;
}

}  // namespace

struct GuiTimer::Clock {
    std::function<void()> fired;
    HWND window = nullptr;
};

GuiTimer::GuiTimer(std::function<void()> fired) : clock_(std::make_unique<Clock>()) {
    clock_->fired = std::move(fired);
    if (register_timer_class()) {
        clock_->window = CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         GetModuleHandleW(nullptr), nullptr);
    }
    if (clock_->window != nullptr) {
        SetWindowLongPtrW(clock_->window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(&clock_->fired));
    }
}

GuiTimer::~GuiTimer() {
    if (clock_->window != nullptr) {
        // Destroying the window kills its timer and drops a WM_TIMER still queued for it.
        DestroyWindow(clock_->window);
    }
}

void GuiTimer::start(int milliseconds) {
    // Without the window (Windows could not make it) the timer never fires, as one that could
    // not be set.
    if (clock_->window != nullptr) {
        SetTimer(clock_->window, kTimerId, UINT(milliseconds > 0 ? milliseconds : 1), nullptr);
    }
}
