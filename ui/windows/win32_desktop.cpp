#include "ui/windows/win32_desktop.h"

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "platform/windows/wide_text.h"
#include "ui/windows/progress_window.h"

namespace {

UINT box_style(MessageButtons buttons, MessageIcon icon, HWND owner) {
    // Owned by the window the user was working in, which Windows gives the keyboard back to
    // when the box goes; with no such window, modal to the whole program all the same.
    UINT style = (owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL) | MB_SETFOREGROUND;
    style |= buttons == MessageButtons::ok_cancel ? MB_OKCANCEL : MB_OK;
    switch (icon) {
        case MessageIcon::information:
            return style | MB_ICONINFORMATION;
        case MessageIcon::error:
            return style | MB_ICONERROR;
        default:
            return style;
    }
}

BOOL CALLBACK note_shown_window(HWND window, LPARAM found) {
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The owner of a box or dialog: the window the user works in, the active one, or else the
// program's first shown window (the program may not be active yet when a box comes at start).
HWND box_owner() {
    HWND owner = GetActiveWindow();
    if (owner == nullptr) {
        EnumThreadWindows(GetCurrentThreadId(), note_shown_window,
                          reinterpret_cast<LPARAM>(&owner));
    }
    return owner;
}

// A web address goes to Windows as it is; a path with Windows' separators.
std::wstring shell_target(const Text& path_or_address) {
    return path_or_address.find("://") != Text::npos ? wide_from_text(path_or_address)
                                                     : system_path(path_or_address);
}

}  // namespace

std::wstring save_dialog_filter(std::span<const FileKind> kinds) {
    std::wstring filter;
    for (const FileKind& kind : kinds) {
        const std::wstring pattern = L"*." + wide_from_text(kind.extension);
        filter += wide_from_text(kind.description) + L" (" + pattern + L")";
        filter.push_back(L'\0');
        filter += pattern;
        filter.push_back(L'\0');
    }
    filter.push_back(L'\0');
    return filter;
}

MessageAnswer Win32Desktop::message_box(const Text& text, const Text& caption,
                                        MessageButtons buttons, MessageIcon icon) {
    HWND owner = box_owner();
    const int answer =
        MessageBoxW(owner, wide_from_text(text).c_str(), wide_from_text(caption).c_str(),
                    box_style(buttons, icon, owner));
    if (buttons == MessageButtons::ok) {
        return MessageAnswer::ok;
    }
    return answer == IDOK ? MessageAnswer::ok : MessageAnswer::cancel;
}

bool Win32Desktop::open_with_default_handler(const Text& path_or_address) {
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", shell_target(path_or_address).c_str(),
                                           nullptr, nullptr, SW_SHOWNORMAL);
    // Values above 32 mean success; smaller ones are the error.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

std::optional<ChosenFile> Win32Desktop::choose_file_to_save(const Text& title,
                                                            const Text& proposed_name,
                                                            std::span<const FileKind> kinds) {
    const std::wstring filter = save_dialog_filter(kinds);
    const std::wstring caption = wide_from_text(title);
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring proposed = system_path(proposed_name);
    proposed.copy(file.data(), std::min(proposed.size(), file.size() - 1));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = box_owner();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = DWORD(file.size());
    dialog.lpstrTitle = caption.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog)) {
        return std::nullopt;
    }
    return ChosenFile{text_path(file.data()),
                      dialog.nFilterIndex > 0 ? dialog.nFilterIndex - 1 : 0};
}

std::unique_ptr<ProgressWindow> Win32Desktop::show_progress(const Text& title, const Text& label) {
    return Win32ProgressWindow::make(title, label);
}
