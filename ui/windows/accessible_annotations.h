#pragma once
// What a screen reader is told of a window beyond what Windows reads from it for free, through
// oleacc's dynamic annotation: a name, a role or a description laid over the standard accessible
// object of the window (its client area), which keeps everything else Windows gives. oleacc is
// reached through COM, so nothing of it is loaded until the first annotation.

#include <windows.h>

#include <oleacc.h>
#include <wrl/client.h>

#include <memory>
#include <string>

class AccessibleAnnotations {
  public:
    // oleacc's annotation service for this thread, on which COM must be started; nothing (and
    // logged) when it cannot be had.
    static std::unique_ptr<AccessibleAnnotations> make();

    // Each false (and logged) when oleacc refuses it.
    bool set_name(HWND window, const std::wstring& name);
    bool set_role(HWND window, long role);
    bool set_description(HWND window, const std::wstring& description);

  private:
    explicit AccessibleAnnotations(Microsoft::WRL::ComPtr<IAccPropServices> services)
        : services_(std::move(services)) {}
    bool set_text(HWND window, const MSAAPROPID& property, const std::wstring& text,
                  const char* what);

    Microsoft::WRL::ComPtr<IAccPropServices> services_;
};
