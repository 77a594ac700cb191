#pragma once
// The progress window on Windows: a caption, a line of text, a progress bar and "取消", modal to
// the whole program (its other windows are disabled while it is up).

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/desktop.h"

class Win32ProgressWindow final : public ProgressWindow {
  public:
    // Shown at once. When Windows cannot make the window, the work still goes on, unseen.
    static std::unique_ptr<Win32ProgressWindow> make(const Text& title, const Text& label);
    ~Win32ProgressWindow() override;
    Win32ProgressWindow(const Win32ProgressWindow&) = delete;
    Win32ProgressWindow& operator=(const Win32ProgressWindow&) = delete;

    bool advance(int done, int total) override;

    HWND handle() const { return window_; }

  private:
    Win32ProgressWindow() = default;
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);

    HWND window_ = nullptr;
    HWND bar_ = nullptr;
    std::vector<HWND> disabled_;
    bool cancelled_ = false;
};
