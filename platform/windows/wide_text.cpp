#include "platform/windows/wide_text.h"

#include <algorithm>

#include "text/gb18030.h"

// wchar_t is a UTF-16 unit on Windows, so the two string kinds hold the same units.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring wide_from_text(const Text& text) {
    const std::u16string utf16 = gb18030::utf16_from_code_page(text);
    return std::wstring(utf16.begin(), utf16.end());
}

Text text_from_wide(std::wstring_view wide) {
    const std::u16string utf16(wide.begin(), wide.end());
    return gb18030::code_page_from_utf16(utf16);
}

std::wstring system_path(const Text& path) {
    std::wstring wide = wide_from_text(path);
    std::ranges::replace(wide, L'/', L'\\');
    return wide;
}

Text text_path(std::wstring_view system_path) {
    std::wstring wide(system_path);
    std::ranges::replace(wide, L'\\', L'/');
    return text_from_wide(wide);
}
