/*
 * Wraps oleacc's IAccPropServices. make creates the in-process service through COM and hands it to
 * a private constructor, so an AccessibleAnnotations exists only with a live service. Each setter
 * targets the window's own client-area object (OBJID_CLIENT, CHILDID_SELF). Names and descriptions
 * go through set_text as strings, and the role goes as a 32-bit integer VARIANT. A refusal is
 * logged before false is returned.
 */
#include "ui/windows/accessible_annotations.h"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/log.h"

namespace {

// oleacc's class of the annotation service; mingw-w64's uuid library lacks it (and its headers
// declare no __uuidof for the interface).
constexpr CLSID kAccPropServices = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};

// The HRESULT is printed as an unsigned number, so failure codes, which have the top bit set, show
// as large positive decimals rather than negative ones.
void log_refusal(const char* what, HRESULT result) {
    log_line(LogCategory::ui, std::string("accessibility: the ") + what +
                                  " could not be annotated (" +
                                  std::to_string(std::uint32_t(result)) + ")");
}

}  // namespace

std::unique_ptr<AccessibleAnnotations> AccessibleAnnotations::make() {
    Microsoft::WRL::ComPtr<IAccPropServices> services;
    const HRESULT result =
        CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                         reinterpret_cast<void**>(services.GetAddressOf()));
    if (FAILED(result)) {
        log_refusal("window (no annotation service)", result);
        return nullptr;
    }
    return std::unique_ptr<AccessibleAnnotations>(new AccessibleAnnotations(std::move(services)));
}

bool AccessibleAnnotations::set_text(HWND window, const MSAAPROPID& property,
                                     const std::wstring& text, const char* what) {
    // Shared by name and description; `what` only labels the log line.
    const HRESULT result = services_->SetHwndPropStr(window, DWORD(OBJID_CLIENT), CHILDID_SELF,
                                                     property, text.c_str());
    if (FAILED(result)) {
        log_refusal(what, result);
    }
    return SUCCEEDED(result);
}

bool AccessibleAnnotations::set_name(HWND window, const std::wstring& name) {
    return set_text(window, PROPID_ACC_NAME, name, "name");
}

bool AccessibleAnnotations::set_description(HWND window, const std::wstring& description) {
    return set_text(window, PROPID_ACC_DESCRIPTION, description, "description");
}

bool AccessibleAnnotations::set_role(HWND window, long role) {
    VARIANT value{};
    value.vt = VT_I4;
    value.lVal = role;
    const HRESULT result =
        services_->SetHwndProp(window, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, value);
    if (FAILED(result)) {
        log_refusal("role", result);
    }
    return SUCCEEDED(result);
}
