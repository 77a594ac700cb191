#include "ui/windows/progress_window.h"

#include <commctrl.h>

#include "platform/windows/wide_text.h"

namespace {

constexpr const wchar_t* kProgressClass = L"OrvanelProgress";
constexpr int kWidth = 360;
constexpr int kHeight = 130;

bool register_progress_class(WNDPROC procedure) {
    static const bool registered = [&] {
        INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&common);
        WNDCLASSEXW progress{};
        progress.cbSize = sizeof progress;
        progress.lpfnWndProc = procedure;
        progress.hInstance = GetModuleHandleW(nullptr);
        progress.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        progress.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        progress.lpszClassName = kProgressClass;
        return RegisterClassExW(&progress) != 0;
    }();
    return registered;
}

BOOL CALLBACK note_enabled_window(HWND window, LPARAM list) {
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
    return TRUE;
}

HWND make_child(HWND parent, const wchar_t* window_class, const std::wstring& text, DWORD style,
                RECT place, int identifier) {
    HWND child =
        CreateWindowExW(0, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style, place.left,
                        place.top, place.right - place.left, place.bottom - place.top, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(identifier)),
                        GetModuleHandleW(nullptr), nullptr);
    if (child != nullptr) {
        SendMessageW(child, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    return child;
}

}  // namespace

std::unique_ptr<Win32ProgressWindow> Win32ProgressWindow::make(const Text& title,
                                                               const Text& label) {
    std::unique_ptr<Win32ProgressWindow> progress(new Win32ProgressWindow());
    if (!register_progress_class(&procedure)) {
        return progress;
    }
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT outer{0, 0, kWidth, kHeight};
    AdjustWindowRectEx(&outer, style, FALSE, WS_EX_DLGMODALFRAME);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    HWND window = CreateWindowExW(
        WS_EX_DLGMODALFRAME, kProgressClass, wide_from_text(title).c_str(), style,
        (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
        width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        return progress;
    }
    progress->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(progress.get()));
    make_child(window, L"STATIC", wide_from_text(label), SS_LEFT, {16, 14, kWidth - 16, 36}, 0);
    progress->bar_ = make_child(window, PROGRESS_CLASSW, L"", 0, {16, 44, kWidth - 16, 64}, 0);
    make_child(window, L"BUTTON", wide_from_text("取消"), WS_TABSTOP | BS_DEFPUSHBUTTON,
               {kWidth - 106, 82, kWidth - 16, 112}, IDCANCEL);
    // Modal to the whole program: its other windows take no input until this one is gone.
    EnumThreadWindows(GetCurrentThreadId(), note_enabled_window,
                      reinterpret_cast<LPARAM>(&progress->disabled_));
    for (HWND other : progress->disabled_) {
        EnableWindow(other, FALSE);
    }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return progress;
}

Win32ProgressWindow::~Win32ProgressWindow() {
    for (HWND other : disabled_) {
        EnableWindow(other, TRUE);
    }
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

bool Win32ProgressWindow::advance(int done, int total) {
    if (bar_ != nullptr) {
        SendMessageW(bar_, PBM_SETRANGE32, 0, total);
        SendMessageW(bar_, PBM_SETPOS, WPARAM(done), 0);
    }
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The program is ending: the work stops, and the loop that owns the quit gets it.
            PostQuitMessage(int(message.wParam));
            cancelled_ = true;
            break;
        }
        if (window_ == nullptr || !IsDialogMessageW(window_, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return !cancelled_;
}

LRESULT CALLBACK Win32ProgressWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<Win32ProgressWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr &&
        ((message == WM_COMMAND && LOWORD(w) == IDCANCEL) || message == WM_CLOSE)) {
        self->cancelled_ = true;
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}
