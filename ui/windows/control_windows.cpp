#include "ui/windows/control_windows.h"

#include <commctrl.h>

#include <cstring>

#include "frame/accessible_names.h"
#include "frame/frame_layout.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/window_dpi.h"
#include "ui/windows/caption_editor.h"

namespace {

// Identifiers start above those dialogs use for their own buttons (IDOK, IDCANCEL, …).
constexpr int kFirstIdentifier = 1000;

struct WindowKind {
    const wchar_t* window_class;
    DWORD style;
};

DWORD edit_alignment(HorizontalAlign align) {
    switch (align) {
        case HorizontalAlign::centre:
            return ES_CENTER;
        case HorizontalAlign::right:
            return ES_RIGHT;
        default:
            return ES_LEFT;
    }
}

WindowKind kind_of(const ControlSpec& row) {
    switch (row.kind) {
        case ControlKind::tab_control:
            return {WC_TABCONTROLW, WS_CLIPSIBLINGS};
        case ControlKind::group_box:
            return {L"BUTTON", BS_GROUPBOX};
        case ControlKind::label:
            // Labels keep their text on one line, centred in their height as on Linux.
            return {L"STATIC", SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX};
        case ControlKind::edit_box:
            return {L"EDIT", WS_TABSTOP | WS_BORDER | edit_alignment(row.align) |
                                 (row.multi_line ? ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN
                                                 : caption_editor_style())};
        case ControlKind::button:
            return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER};
        case ControlKind::check_box:
            return {L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX};
        default:
            // Picture boxes are drawn by their owner, the main window, and tell it of clicks.
            return {L"STATIC", SS_OWNERDRAW | SS_NOTIFY};
    }
}

// The rows whose parent is `parent`, in the order Windows must create them for the table's
// stacking order: a child window made earlier lies above its siblings made later (and comes
// first in the tab order), so each row's own children come before it and earlier rows first.
void creation_order(Control parent, std::vector<const ControlSpec*>& order) {
    for (const ControlSpec& row : control_table()) {
        if (row.parent == parent && !is_frame_control(row.name)) {
            creation_order(row.name, order);
            order.push_back(&row);
        }
    }
}

void add_tab(HWND tab_control, int index, const char* title) {
    std::wstring text = wide_from_text(title);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(tab_control, TCM_INSERTITEMW, WPARAM(index), LPARAM(&item));
}

// Windows moves the focus through a window's controls in their stacking order. The controls Tab
// stops at overlap nothing but their own group box, the page and an empty pixel or two of the
// labels beside them, so they go above everything in the order Tab takes, and look as before.
void place_in_tab_order(const std::unordered_map<Control, HWND>& handles) {
    HWND previous = HWND_TOP;
    for (const Control control : tab_order()) {
        const auto found = handles.find(control);
        if (found == handles.end()) {
            continue;
        }
        SetWindowPos(found->second, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = found->second;
    }
}

// A control without a font of its row (the tab control's headers) takes the one Windows' own
// dialogs show, not the system's bitmap font a control starts with.
void give_font(HWND handle, const ControlSpec& row, ControlFonts& fonts) {
    if (HFONT font = row.font ? fonts.font_for(*row.font) : fonts.message_font(); font != nullptr) {
        SendMessageW(handle, WM_SETFONT, WPARAM(font), FALSE);
    }
}

}  // namespace

ControlFonts::~ControlFonts() {
    for (const Made& made : made_) {
        DeleteObject(made.font);
    }
    if (message_font_ != nullptr) {
        DeleteObject(message_font_);
    }
}

HFONT ControlFonts::message_font() {
    if (message_font_ == nullptr) {
        NONCLIENTMETRICSW metrics{};
        if (non_client_metrics_at(metrics, scale_)) {
            message_font_ = CreateFontIndirectW(&metrics.lfMessageFont);
        }
    }
    return message_font_;
}

HFONT ControlFonts::font_for(const FontSpec& wanted) {
    for (const Made& made : made_) {
        if (std::strcmp(made.family, wanted.family) == 0 &&
            made.pixel_height == wanted.pixel_height) {
            return made.font;
        }
    }
    const std::wstring family = wide_from_text(wanted.family);
    // A negative height asks for the character height, as the table states it.
    HFONT font = CreateFontW(-scale_.pixels(wanted.pixel_height), 0, 0, 0, FW_BOLD, FALSE, FALSE,
                             FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, family.c_str());
    if (font != nullptr) {
        made_.push_back({wanted.family, wanted.pixel_height, font});
    }
    return font;
}

int control_identifier(Control control) {
    return kFirstIdentifier + static_cast<int>(control);
}

std::optional<Control> control_of_identifier(int identifier) {
    for (const ControlSpec& row : control_table()) {
        if (control_identifier(row.name) == identifier) {
            return row.name;
        }
    }
    return std::nullopt;
}

Geometry scaled_rect_of(Control control, DpiScale scale) {
    const Geometry rect = window_rect_of(control);
    const DpiScale::Run across = scale.run(rect.x, rect.width);
    const DpiScale::Run down = scale.run(rect.y, rect.height);
    return {across.start, down.start, across.extent, down.extent};
}

std::unordered_map<Control, HWND> create_control_windows(HWND main_window, ControlFonts& fonts) {
    std::vector<const ControlSpec*> order;
    creation_order(Control::main_window, order);
    std::unordered_map<Control, HWND> handles;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const ControlSpec* row : order) {
        const WindowKind kind = kind_of(*row);
        const Geometry rect = scaled_rect_of(row->name, fonts.scale());
        // A picture box draws no text: its text is what screen readers call it.
        const std::wstring text = wide_from_text(
            row->kind == ControlKind::picture_box ? accessible_name(row->name) : Text(row->text));
        const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | kind.style |
                            (row->shown_at_start && row->page != 2 ? WS_VISIBLE : 0);
        HWND handle = CreateWindowExW(
            0, kind.window_class, text.c_str(), style, rect.x, rect.y, rect.width, rect.height,
            main_window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_identifier(row->name))), instance,
            nullptr);
        if (handle == nullptr) {
            continue;
        }
        // Placed under every control made before it, whatever Windows does with a new child.
        SetWindowPos(handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        give_font(handle, *row, fonts);
        if (row->kind == ControlKind::edit_box &&
            !(row->multi_line ? let_tab_leave(handle) : make_caption_editor(handle))) {
            DestroyWindow(handle);
            continue;
        }
        if (row->kind == ControlKind::tab_control) {
            add_tab(handle, 0, kPage1Title);
            add_tab(handle, 1, kPage2Title);
        }
        handles.emplace(row->name, handle);
    }
    place_in_tab_order(handles);
    return handles;
}

void lay_out_control_windows(const std::unordered_map<Control, HWND>& handles,
                             ControlFonts& fonts) {
    for (const auto& [control, handle] : handles) {
        const Geometry rect = scaled_rect_of(control, fonts.scale());
        SetWindowPos(handle, nullptr, rect.x, rect.y, rect.width, rect.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        give_font(handle, control_spec(control), fonts);
    }
}
