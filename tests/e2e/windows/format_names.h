#pragma once
// What the test programs that stand in for other Windows programs write about the data they were
// given: format names as people know them and paths in UTF-8.

#include <windows.h>

#include <string>

inline std::string utf8_of(const std::wstring& wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(std::size_t(length > 0 ? length : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

// The standard formats by their constants' names, registered ones by their own.
inline std::wstring clipboard_format_name(UINT format) {
    switch (format) {
        case CF_DIB:
            return L"CF_DIB";
        case CF_DIBV5:
            return L"CF_DIBV5";
        case CF_BITMAP:
            return L"CF_BITMAP";
        case CF_HDROP:
            return L"CF_HDROP";
        case CF_UNICODETEXT:
            return L"CF_UNICODETEXT";
        case CF_TEXT:
            return L"CF_TEXT";
        default: {
            wchar_t name[128] = {};
            return GetClipboardFormatNameW(format, name, 128) > 0 ? name : L"?";
        }
    }
}
