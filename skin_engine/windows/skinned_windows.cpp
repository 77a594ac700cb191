#include "skin_engine/windows/skinned_windows.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/windows/window_dpi.h"
#include "skin_engine/windows/gdi_panels.h"

namespace skin {
namespace {

// Our one subclass of a window; a second attach finds it and only repaints. The window's state is
// also kept as a property, where the owner's procedure finds it for owner-drawn buttons.
constexpr UINT_PTR kSubclassId = 0x534B494E;
constexpr const wchar_t* kStateProperty = L"OrvanelSkinState";

enum class Role { captioned_window, push_button, check_box, group_box, edit_box, tab_control };

// What a subclassed window keeps: its role, and for buttons whether the mouse is over it and
// whether it is its dialog's default button (it is owner-drawn, so Windows no longer tracks that).
struct Skinned {
    Role role;
    bool hot = false;
    bool default_button = false;
};

// The skin in force and the GDI objects made from it, for the rest of the process once attached.
struct ActiveSkin {
    explicit ActiveSkin(Theme in_force)
        : theme(std::move(in_force)),
          window_brush(CreateSolidBrush(colour_ref(theme.colour(Colour::window)))) {}
    ~ActiveSkin() {
        DeleteObject(window_brush);
        if (bold_tab_font != nullptr) {
            DeleteObject(bold_tab_font);
        }
    }
    ActiveSkin(const ActiveSkin&) = delete;
    ActiveSkin& operator=(const ActiveSkin&) = delete;

    Rgba colour(Colour which) const { return theme.colour(which); }
    int size(Size which) const { return theme.size(which); }

    Theme theme;
    HBRUSH window_brush;
    // The bold face of the tab controls' own font, made at their first paint and again when
    // that font changes (the window moved to a screen of another density).
    HFONT bold_tab_font = nullptr;
    HFONT bold_tab_font_of = nullptr;
};

std::unique_ptr<ActiveSkin> active;

LRESULT CALLBACK skinned_procedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                   DWORD_PTR data);

Skinned* skinned_state(HWND window) {
    return static_cast<Skinned*>(GetPropW(window, kStateProperty));
}

std::wstring class_name(HWND window) {
    wchar_t name[64] = {};
    const int length = GetClassNameW(window, name, 64);
    return std::wstring(name, std::size_t(std::max(length, 0)));
}

std::wstring window_text(HWND window) {
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

std::optional<Role> role_of(HWND window) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    if ((style & WS_CHILD) == 0) {
        // Only windows with a caption: the thread's input-method windows are left alone.
        return (style & WS_CAPTION) == WS_CAPTION ? std::optional(Role::captioned_window)
                                                  : std::nullopt;
    }
    const std::wstring name = class_name(window);
    if (lstrcmpiW(name.c_str(), L"Button") == 0) {
        switch (style & BS_TYPEMASK) {
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON:
                return Role::push_button;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
                return Role::check_box;
            case BS_GROUPBOX:
                return Role::group_box;
            default:
                return std::nullopt;
        }
    }
    if (lstrcmpiW(name.c_str(), L"Edit") == 0) {
        return Role::edit_box;
    }
    if (lstrcmpiW(name.c_str(), WC_TABCONTROLW) == 0) {
        return Role::tab_control;
    }
    return std::nullopt;
}

// The colours a control's owner paints it on: the brush and text colour its answer to the
// control's WM_CTLCOLOR* message leaves, as the control itself would ask for them.
struct OwnerColours {
    HBRUSH brush;
    COLORREF background;
    COLORREF text;
};

OwnerColours owner_colours(HWND control, HDC dc, UINT message) {
    const HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(control), message, WPARAM(dc), LPARAM(control)));
    return {brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE), GetBkColor(dc),
            GetTextColor(dc)};
}

void track_mouse_leaving(HWND window) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
    TrackMouseEvent(&track);
}

// Hover for the controls that show it; true when the message was about it.
void note_hover(HWND window, Skinned& state, UINT message) {
    if (message == WM_MOUSEMOVE && !state.hot) {
        state.hot = true;
        track_mouse_leaving(window);
        InvalidateRect(window, nullptr, FALSE);
    } else if (message == WM_MOUSELEAVE && state.hot) {
        state.hot = false;
        InvalidateRect(window, nullptr, FALSE);
    }
}

HFONT font_of(HWND window) {
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

void draw_text(HDC dc, HWND window, HFONT font, RECT rect, COLORREF colour, UINT format) {
    const std::wstring text = window_text(window);
    const HGDIOBJ previous =
        SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), int(text.size()), &rect, format);
    SelectObject(dc, previous);
}

// A push button, owner-drawn for its owner.
void draw_push_button(const DRAWITEMSTRUCT& item, const Skinned& state) {
    const ActiveSkin& skin = *active;
    const bool enabled = (item.itemState & ODS_DISABLED) == 0;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool emphasised = (item.itemState & ODS_FOCUS) != 0 || state.default_button;
    const OwnerColours owner = owner_colours(item.hwndItem, item.hDC, WM_CTLCOLORBTN);
    FillRect(item.hDC, &item.rcItem, owner.brush);
    const DpiScale scale = dpi_scale_of(item.hwndItem);

    PanelLook look;
    look.gradient = skin.theme.gradient;
    look.border = skin.colour(Colour::button_border);
    look.border_width = skin.size(Size::border_width);
    look.radius = skin.size(Size::button_radius);
    if (!enabled) {
        look.top = look.bottom =
            mix(skin.colour(Colour::button_bottom), skin.colour(Colour::window), 0.6);
        look.gradient = Gradient::flat;
        look.border = mix(look.border, skin.colour(Colour::window), 0.5);
    } else if (pressed) {
        look.top = look.bottom = skin.colour(Colour::pressed);
        look.gradient = Gradient::flat;
    } else if (state.hot) {
        look.top = skin.colour(Colour::hover_top);
        look.bottom = skin.colour(Colour::hover_bottom);
    } else {
        look.top = skin.colour(Colour::button_top);
        look.bottom = skin.colour(Colour::button_bottom);
    }
    if (enabled && emphasised) {
        look.border = skin.colour(Colour::accent);
    }
    draw_panel(item.hDC, item.rcItem, look, scale);

    RECT text = item.rcItem;
    if (pressed) {
        OffsetRect(&text, scale.pixels(1), scale.pixels(1));
    }
    const Colour text_colour = enabled ? Colour::button_text : Colour::disabled_text;
    draw_text(item.hDC, item.hwndItem, font_of(item.hwndItem), text,
              colour_ref(skin.colour(text_colour)), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void draw_tick(HDC dc, const RECT& box, COLORREF colour) {
    const int side = box.right - box.left;
    LOGBRUSH brush{BS_SOLID, colour, 0};
    const HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                                  DWORD(std::max(2, side / 7)), &brush, 0, nullptr);
    if (pen == nullptr) {
        return;
    }
    const HGDIOBJ previous = SelectObject(dc, pen);
    const POINT tick[] = {{box.left + side * 24 / 100, box.top + side * 52 / 100},
                          {box.left + side * 43 / 100, box.top + side * 71 / 100},
                          {box.left + side * 77 / 100, box.top + side * 31 / 100}};
    Polyline(dc, tick, 3);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// The paint of a control that covers all of itself: begun, the control filled with the colours
// its owner gives it, and ended when this goes.
class OwnerFilledPaint {
  public:
    explicit OwnerFilledPaint(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {
        GetClientRect(window, &client_);
        owner_ = owner_colours(window, dc_, WM_CTLCOLORSTATIC);
        FillRect(dc_, &client_, owner_.brush);
    }
    ~OwnerFilledPaint() { EndPaint(window_, &paint_); }
    OwnerFilledPaint(const OwnerFilledPaint&) = delete;
    OwnerFilledPaint& operator=(const OwnerFilledPaint&) = delete;

    HDC dc() const { return dc_; }
    const RECT& client() const { return client_; }
    const OwnerColours& owner() const { return owner_; }

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
    RECT client_{};
    OwnerColours owner_{};
};

void paint_check_box(HWND window, const Skinned& state) {
    const ActiveSkin& skin = *active;
    const OwnerFilledPaint painting(window);
    HDC dc = painting.dc();
    const RECT& client = painting.client();

    const bool enabled = IsWindowEnabled(window) != 0;
    const bool on = SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const DpiScale scale = dpi_scale_of(window);
    const int side = std::min<int>(scale.pixels(16), client.bottom - client.top - scale.pixels(2));
    const int top = (client.bottom - client.top - side) / 2;
    const int left = client.left + scale.pixels(1);
    const RECT box{left, top, left + side, top + side};
    const Rgba accent = enabled
                            ? skin.colour(Colour::accent)
                            : mix(skin.colour(Colour::accent), skin.colour(Colour::window), 0.6);
    PanelLook look;
    look.radius = std::min(3, skin.size(Size::edit_radius));
    if (on) {
        look.top = look.bottom = accent;
        look.border = mix(accent, Rgba{0, 0, 0, 255}, 0.13);
    } else {
        look.top = look.bottom = skin.colour(Colour::base);
        look.border = state.hot && enabled ? accent : skin.colour(Colour::edit_border);
    }
    draw_panel(dc, box, look, scale);
    if (on) {
        draw_tick(dc, box, colour_ref(skin.colour(Colour::highlighted_text)));
    }

    RECT text{box.right + scale.pixels(5), client.top, client.right, client.bottom};
    const COLORREF text_colour =
        enabled ? painting.owner().text : colour_ref(skin.colour(Colour::disabled_text));
    draw_text(dc, window, font_of(window), text, text_colour, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (GetFocus() == window) {
        DrawFocusRect(dc, &text);
    }
}

void paint_group_box(HWND window) {
    const ActiveSkin& skin = *active;
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT frame{};
    GetClientRect(window, &frame);
    const std::wstring caption = window_text(window);
    const HFONT font = font_of(window);
    const HGDIOBJ previous =
        SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    if (!caption.empty()) {
        frame.top += metrics.tmHeight / 2;
    }
    const DpiScale scale = dpi_scale_of(window);
    PanelLook look;
    look.border = skin.colour(Colour::group_border);
    look.radius = skin.size(Size::group_radius);
    look.filled = false;
    draw_panel(dc, frame, look, scale);
    if (!caption.empty()) {
        const OwnerColours owner = owner_colours(window, dc, WM_CTLCOLORSTATIC);
        SIZE extent{};
        GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &extent);
        RECT text{frame.left + scale.pixels(8), 0, frame.left + scale.pixels(16) + extent.cx,
                  metrics.tmHeight};
        FillRect(dc, &text, owner.brush);
        draw_text(dc, window, font, text, owner.text, DT_CENTER | DT_TOP | DT_SINGLELINE);
    }
    EndPaint(window, &paint);
}

HFONT tab_font(HWND tab_control) {
    const HFONT own = font_of(tab_control);
    if (!active->theme.bold_tabs) {
        return own;
    }
    if (active->bold_tab_font == nullptr || active->bold_tab_font_of != own) {
        if (active->bold_tab_font != nullptr) {
            DeleteObject(active->bold_tab_font);
        }
        LOGFONTW bold{};
        GetObjectW(own != nullptr ? own : GetStockObject(DEFAULT_GUI_FONT), sizeof bold, &bold);
        bold.lfWeight = FW_BOLD;
        active->bold_tab_font = CreateFontIndirectW(&bold);
        active->bold_tab_font_of = own;
    }
    return active->bold_tab_font != nullptr ? active->bold_tab_font : own;
}

void paint_tab_control(HWND window) {
    const ActiveSkin& skin = *active;
    const OwnerFilledPaint painting(window);
    HDC dc = painting.dc();
    const RECT& client = painting.client();

    const DpiScale scale = dpi_scale_of(window);
    const int count = TabCtrl_GetItemCount(window);
    const int selected = TabCtrl_GetCurSel(window);
    RECT first{};
    TabCtrl_GetItemRect(window, 0, &first);
    const RECT pane{client.left, count > 0 ? first.bottom : client.top, client.right,
                    client.bottom};
    PanelLook pane_look;
    pane_look.top = pane_look.bottom = skin.colour(Colour::tab_selected);
    pane_look.border = skin.colour(Colour::group_border);
    draw_panel(dc, pane, pane_look, scale);

    const HFONT font = tab_font(window);
    for (int index = 0; index < count; ++index) {
        RECT header{};
        TabCtrl_GetItemRect(window, index, &header);
        const bool chosen = index == selected;
        PanelLook look;
        look.rounded_top_only = true;
        look.radius = skin.size(Size::tab_radius);
        look.border = skin.colour(Colour::group_border);
        look.gradient = skin.theme.gradient;
        if (chosen) {
            header.top -= scale.pixels(2);
            header.bottom += scale.pixels(1);  // open onto the page, over the pane's top edge
            look.top = look.bottom = skin.colour(Colour::tab_selected);
        } else {
            look.top = skin.colour(Colour::tab_top);
            look.bottom = skin.colour(Colour::tab_bottom);
        }
        draw_panel(dc, header, look, scale);
        if (chosen) {
            PanelLook strip = look;
            strip.top = strip.bottom = strip.border = skin.colour(Colour::accent);
            draw_panel(dc,
                       RECT{header.left, header.top, header.right, header.top + scale.pixels(3)},
                       strip, scale);
        }
        wchar_t title[128] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = title;
        item.cchTextMax = 128;
        TabCtrl_GetItem(window, index, &item);
        const HGDIOBJ previous = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colour_ref(skin.colour(Colour::tab_text)));
        DrawTextW(dc, title, -1, &header, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, previous);
    }
}

void paint_edit_border(HWND window) {
    const ActiveSkin& skin = *active;
    HDC dc = GetWindowDC(window);
    if (dc == nullptr) {
        return;
    }
    RECT outer{};
    GetWindowRect(window, &outer);
    OffsetRect(&outer, -outer.left, -outer.top);
    Rgba border = skin.colour(Colour::edit_border);
    if (!IsWindowEnabled(window)) {
        border = mix(border, skin.colour(Colour::window), 0.5);
    } else if (GetFocus() == window) {
        border = skin.colour(Colour::accent);
    }
    const HBRUSH brush = CreateSolidBrush(colour_ref(border));
    if (brush != nullptr) {
        FrameRect(dc, &outer, brush);
        DeleteObject(brush);
    }
    ReleaseDC(window, dc);
}

bool is_system_face(LRESULT brush) {
    return reinterpret_cast<HBRUSH>(brush) == GetSysColorBrush(COLOR_BTNFACE);
}

LRESULT captioned_window_message(HWND window, UINT message, WPARAM w, LPARAM l) {
    const ActiveSkin& skin = *active;
    switch (message) {
        case WM_CTLCOLORDLG: {
            HDC dc = reinterpret_cast<HDC>(w);
            SetBkColor(dc, colour_ref(skin.colour(Colour::window)));
            SetTextColor(dc, colour_ref(skin.colour(Colour::window_text)));
            return reinterpret_cast<LRESULT>(skin.window_brush);
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // A control its owner leaves in the system's colours takes the skin's.
            const LRESULT answer = DefSubclassProc(window, message, w, l);
            if (!is_system_face(answer)) {
                return answer;
            }
            HDC dc = reinterpret_cast<HDC>(w);
            SetBkColor(dc, colour_ref(skin.colour(Colour::window)));
            SetTextColor(dc, colour_ref(skin.colour(Colour::window_text)));
            return reinterpret_cast<LRESULT>(skin.window_brush);
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(l);
            const Skinned* control =
                item.CtlType == ODT_BUTTON ? skinned_state(item.hwndItem) : nullptr;
            if (control != nullptr && control->role == Role::push_button) {
                draw_push_button(item, *control);
                return TRUE;
            }
            return DefSubclassProc(window, message, w, l);
        }
        default:
            return DefSubclassProc(window, message, w, l);
    }
}

// Messages after which a control that paints itself in the skin is painted again: Windows'
// button draws its new state at once, in its own look, on these.
bool changes_button_state(UINT message) {
    switch (message) {
        case BM_SETCHECK:
        case BM_SETSTATE:
        case BM_CLICK:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
        case WM_SETTEXT:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_UPDATEUISTATE:
            return true;
        default:
            return false;
    }
}

// A control that paints the whole of itself in the skin: its own paint, no erase (the paint
// covers it), and a paint again after each change that Windows' drawing of it would show.
template <typename Paint>
std::optional<LRESULT> painted_by_skin(HWND window, UINT message, WPARAM w, LPARAM l, Paint paint) {
    if (message == WM_PAINT) {
        paint();
        return 0;
    }
    if (message == WM_ERASEBKGND) {
        return 1;
    }
    if (changes_button_state(message)) {
        const LRESULT result = DefSubclassProc(window, message, w, l);
        InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    return std::nullopt;
}

LRESULT control_message(HWND window, Skinned& state, UINT message, WPARAM w, LPARAM l) {
    std::optional<LRESULT> answered;
    switch (state.role) {
        case Role::push_button:
            note_hover(window, state, message);
            if (message == BM_SETSTYLE) {
                // The dialog moves its default between buttons with this; the button stays ours.
                state.default_button = (w & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
                const LRESULT result = DefSubclassProc(window, message, BS_OWNERDRAW, l);
                InvalidateRect(window, nullptr, FALSE);
                return result;
            }
            break;
        case Role::check_box:
            note_hover(window, state, message);
            answered =
                painted_by_skin(window, message, w, l, [&] { paint_check_box(window, state); });
            break;
        case Role::group_box:
            answered = painted_by_skin(window, message, w, l, [&] { paint_group_box(window); });
            break;
        case Role::tab_control:
            answered = painted_by_skin(window, message, w, l, [&] { paint_tab_control(window); });
            break;
        case Role::edit_box:
            if (message == WM_NCPAINT) {
                paint_edit_border(window);
                return 0;
            }
            if (message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_ENABLE) {
                const LRESULT result = DefSubclassProc(window, message, w, l);
                RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
                return result;
            }
            break;
        default:
            break;
    }
    return answered ? *answered : DefSubclassProc(window, message, w, l);
}

LRESULT CALLBACK skinned_procedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                   DWORD_PTR data) {
    auto* state = reinterpret_cast<Skinned*>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, skinned_procedure, kSubclassId);
        RemovePropW(window, kStateProperty);
        delete state;
        return DefSubclassProc(window, message, w, l);
    }
    if (state->role == Role::captioned_window) {
        return captioned_window_message(window, message, w, l);
    }
    return control_message(window, *state, message, w, l);
}

void skin_window(HWND window) {
    if (skinned_state(window) != nullptr) {
        return;
    }
    const std::optional<Role> role = role_of(window);
    if (!role) {
        return;
    }
    auto state = std::make_unique<Skinned>(Skinned{*role});
    if (*role == Role::push_button) {
        state->default_button =
            (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    }
    if (!SetPropW(window, kStateProperty, state.get())) {
        return;
    }
    if (!SetWindowSubclass(window, skinned_procedure, kSubclassId,
                           reinterpret_cast<DWORD_PTR>(state.get()))) {
        RemovePropW(window, kStateProperty);
        return;
    }
    static_cast<void>(state.release());  // now the subclass's, freed at WM_NCDESTROY
    if (*role == Role::push_button) {
        SendMessageW(window, BM_SETSTYLE, BS_OWNERDRAW, FALSE);
    }
}

BOOL CALLBACK skin_child(HWND child, LPARAM) {
    skin_window(child);
    return TRUE;
}

// A captioned window with its controls in the skin, then told of the new colours and painted.
void skin_window_and_controls(HWND window) {
    if (!role_of(window)) {
        return;
    }
    skin_window(window);
    EnumChildWindows(window, skin_child, 0);
    SendMessageW(window, WM_THEMECHANGED, 0, 0);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

BOOL CALLBACK skin_thread_window(HWND window, LPARAM) {
    skin_window_and_controls(window);
    return TRUE;
}

// Windows the thread shows later (message boxes) are skinned as they are first activated, when
// their controls exist.
LRESULT CALLBACK on_thread_window_event(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_ACTIVATE && active != nullptr) {
        skin_window_and_controls(reinterpret_cast<HWND>(w));
    }
    return CallNextHookEx(nullptr, code, w, l);
}

}  // namespace

void attach_to_thread_windows(Theme theme) {
    // The previous skin's brush stays valid until every window has been told of the new one.
    std::unique_ptr<ActiveSkin> previous = std::move(active);
    active = std::make_unique<ActiveSkin>(std::move(theme));
    static const HHOOK hook =
        SetWindowsHookExW(WH_CBT, on_thread_window_event, nullptr, GetCurrentThreadId());
    static_cast<void>(hook);
    EnumThreadWindows(GetCurrentThreadId(), skin_thread_window, 0);
}

}  // namespace skin
