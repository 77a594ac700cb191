#include "ui/windows/caption_editor.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "frame/frame_captions.h"
#include "platform/windows/wide_text.h"
#include "ui/windows/global_memory.h"

namespace {

constexpr UINT_PTR kSubclassId = 0x0C47;
// The character Ctrl+A types.
constexpr WPARAM kCtrlA = 0x01;

// What lies inside the editor's border, in its client area: under Wine the EDIT draws its border
// inside its client area, on Windows the border is the window's frame around it.
std::optional<RECT> inside_border(HWND edit) {
    RECT outer{};
    RECT client{};
    if (GetWindowRect(edit, &outer) == 0 || GetClientRect(edit, &client) == 0) {
        return std::nullopt;
    }
    InflateRect(&outer, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
    MapWindowPoints(HWND_DESKTOP, edit, reinterpret_cast<POINT*>(&outer), 2);
    RECT inside{};
    if (IntersectRect(&inside, &outer, &client) == 0) {
        return std::nullopt;
    }
    return inside;
}

// Places the line: the part of it from the font's ascender (where ideographs and capitals
// begin) to the bottom of its descent is centred inside the border. A box too low for that keeps
// the ascender inside and lets the bottom of the descent go, which lies below the descenders.
void place_line(HWND edit) {
    HDC dc = GetDC(edit);
    if (dc == nullptr) {
        return;
    }
    const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    const bool measured = GetTextMetricsW(dc, &metrics) != 0;
    OUTLINETEXTMETRICW outline{};
    outline.otmSize = sizeof outline;
    // The space above the ascender that the font's line keeps; none known for a bitmap font.
    const int above_ascender = measured && GetOutlineTextMetricsW(dc, sizeof outline, &outline) != 0
                                   ? std::max(0, int(metrics.tmAscent) - int(outline.otmAscent))
                                   : 0;
    SelectObject(dc, previous);
    ReleaseDC(edit, dc);
    const std::optional<RECT> inside = inside_border(edit);
    RECT client{};
    if (!measured || !inside || GetClientRect(edit, &client) == 0) {
        return;
    }
    const int room = int(inside->bottom - inside->top) - (int(metrics.tmHeight) - above_ascender);
    const int top = int(inside->top) + std::max(0, room) / 2 - above_ascender;
    // The EDIT adds its border and margins to the sides itself.
    RECT format{client.left, top, client.right, inside->bottom};
    SendMessageW(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
}

// Each line break (CR LF, CR or LF) a space, as the labels draw captions and the Linux program's
// one-line editor shows pasted lines.
std::wstring on_one_line(std::wstring_view text) {
    return wide_from_text(single_line(text_from_wide(text)));
}

std::wstring window_text(HWND window) {
    std::wstring text(std::size_t(std::max(0, GetWindowTextLengthW(window))) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

std::optional<std::wstring> clipboard_text(HWND owner) {
    if (IsClipboardFormatAvailable(CF_UNICODETEXT) == 0 || OpenClipboard(owner) == 0) {
        return std::nullopt;
    }
    std::optional<ByteBlock> bytes;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        bytes = bytes_of_global(data);
    }
    CloseClipboard();
    if (!bytes) {
        return std::nullopt;
    }
    std::wstring text(bytes->size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes->data(), text.size() * sizeof(wchar_t));
    text.resize(std::min(text.size(), text.find(L'\0')));
    return text;
}

bool read_only(HWND edit) {
    return (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0;
}

// Puts what another way in (the EDIT's own menu pastes without a message) left on more lines
// back on one, the caret after the same text.
void keep_on_one_line(HWND edit) {
    const std::wstring text = window_text(edit);
    if (text.find_first_of(L"\r\n") == std::wstring::npos) {
        return;
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring before_caret =
        on_one_line(text.substr(0, std::min<std::size_t>(end, text.size())));
    SetWindowTextW(edit, text.c_str());  // through WM_SETTEXT, which keeps it to one line
    SendMessageW(edit, EM_SETSEL, before_caret.size(), before_caret.size());
}

LRESULT CALLBACK caption_editor_procedure(HWND edit, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                          DWORD_PTR) {
    switch (message) {
        case WM_GETDLGCODE:
            // As a single-line EDIT answers: Tab, Return and Escape are the dialog manager's.
            return DefSubclassProc(edit, message, w, l) & ~LRESULT{DLGC_WANTALLKEYS};
        case WM_CHAR:
            if (w == L'\r' || w == L'\n' || w == L'\t') {
                return 0;
            }
            if (w == kCtrlA) {  // as in the Linux program's editors and Windows' own
                SendMessageW(edit, EM_SETSEL, 0, -1);
                return 0;
            }
            break;
        case WM_KEYDOWN:
            // Shift+Insert pastes as Ctrl+V does, by WM_PASTE, which Wine's EDIT would bypass.
            if (w == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0) {
                SendMessageW(edit, WM_PASTE, 0, 0);
                return 0;
            }
            break;
        case WM_PASTE:
            if (!read_only(edit)) {
                if (const std::optional<std::wstring> text = clipboard_text(edit)) {
                    // Undoable, as the EDIT's own paste, and kept to one line below.
                    SendMessageW(edit, EM_REPLACESEL, TRUE,
                                 reinterpret_cast<LPARAM>(text->c_str()));
                }
            }
            return 0;
        case WM_SETTEXT:
        case EM_REPLACESEL:
            if (l != 0) {
                const std::wstring line = on_one_line(reinterpret_cast<const wchar_t*>(l));
                return DefSubclassProc(edit, message, w, reinterpret_cast<LPARAM>(line.c_str()));
            }
            break;
        case WM_CONTEXTMENU: {
            const LRESULT result = DefSubclassProc(edit, message, w, l);
            keep_on_one_line(edit);
            return result;
        }
        case WM_SETFONT:
        case WM_SIZE: {
            // Either sets the EDIT's formatting rectangle back to its client area.
            const LRESULT result = DefSubclassProc(edit, message, w, l);
            place_line(edit);
            return result;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(edit, caption_editor_procedure, kSubclassId);
            break;
        default:
            break;
    }
    return DefSubclassProc(edit, message, w, l);
}

LRESULT CALLBACK tab_leaving_procedure(HWND edit, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                       DWORD_PTR) {
    if (message == WM_GETDLGCODE) {
        const LRESULT code = DefSubclassProc(edit, message, w, l);
        const auto* key = reinterpret_cast<const MSG*>(l);
        const bool tab = key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB;
        return tab ? code & ~LRESULT{DLGC_WANTALLKEYS | DLGC_WANTTAB} : code;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(edit, tab_leaving_procedure, kSubclassId);
    }
    return DefSubclassProc(edit, message, w, l);
}

}  // namespace

bool let_tab_leave(HWND multi_line_edit) {
    return SetWindowSubclass(multi_line_edit, tab_leaving_procedure, kSubclassId, 0) != FALSE;
}

DWORD caption_editor_style() {
    // Multiline for a formatting rectangle of its own; scrolled sideways rather than wrapped, and
    // never down, as a single-line EDIT does.
    return ES_MULTILINE | ES_AUTOHSCROLL;
}

bool make_caption_editor(HWND edit) {
    if (SetWindowSubclass(edit, caption_editor_procedure, kSubclassId, 0) == FALSE) {
        return false;
    }
    place_line(edit);
    return true;
}
