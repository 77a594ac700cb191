#include "ui/windows/win32_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <cstdlib>
#include <utility>

#include "frame/accessible_names.h"
#include "frame/alt_text.h"
#include "frame/frame_layout.h"
#include "frame/windows/gdi_compositor.h"
#include "pictures/picture_format.h"
#include "pictures/pixel_scaling.h"
#include "pictures/windows/picture_pixels.h"
#include "platform/codepage.h"
#include "platform/drag_files.h"
#include "platform/log.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/window_dpi.h"
#include "text/date_time.h"
#include "ui/windows/frame_drag.h"
#include "ui/windows/system_clipboard.h"

namespace {

constexpr const wchar_t* kMainClass = L"OrvanelMainWindow";
constexpr const wchar_t* kFrameClass = L"OrvanelFrame";
constexpr const wchar_t* kFocusRingClass = L"OrvanelFocusRing";

// How far the focus ring reaches out from the frame, in 96-DPI pixels, as on Linux.
constexpr int kFocusRingWidth = 2;

// Without WS_CLIPCHILDREN: the window paints the button face under the group boxes, which leave
// their inside to their parent.
constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The main window's outer rectangle for the table's client area at that density.
RECT outer_rect_of_client(DpiScale scale) {
    return outer_rect_for(RECT{0, 0, scale.pixels(kClientWidth), scale.pixels(kClientHeight)},
                          kMainStyle, 0, scale);
}

// Posted by the window to itself when a drag of the frame has ended: it comes after whatever the
// drop posted to the window.
constexpr UINT kOwnDragEnded = WM_APP + 1;
// The window's timer that tells screen readers of it once it has been painted and gone idle.
// Starting OLE for that takes a moment the first paint need not wait for; a timer's message comes
// only when nothing else is queued, after the window has first waited for input.
constexpr UINT_PTR kAnnotateTimer = 1;

COLORREF colour_ref(Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

Rgb rgb_of(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// The 0xRRGGBB a decoder composes a transparent picture over.
std::uint32_t packed_rgb(COLORREF colour) {
    return ::packed_rgb(rgb_of(colour));
}

bool register_classes(WNDPROC main_procedure, WNDPROC frame_procedure,
                      WNDPROC focus_ring_procedure) {
    static const bool registered = [&] {
        INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
        InitCommonControlsEx(&common);
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW main{};
        main.cbSize = sizeof main;
        main.lpfnWndProc = main_procedure;
        main.hInstance = instance;
        main.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        main.lpszClassName = kMainClass;
        WNDCLASSEXW frame = main;
        frame.lpfnWndProc = frame_procedure;
        frame.hbrBackground = nullptr;  // the frame paints every pixel itself
        frame.lpszClassName = kFrameClass;
        WNDCLASSEXW ring = frame;
        ring.lpfnWndProc = focus_ring_procedure;
        ring.lpszClassName = kFocusRingClass;
        return RegisterClassExW(&main) != 0 && RegisterClassExW(&frame) != 0 &&
               RegisterClassExW(&ring) != 0;
    }();
    return registered;
}

Text window_text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) {
        return {};
    }
    std::wstring text(std::size_t(length) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), length + 1)));
    return text_from_wide(text);
}

bool is_edit_box(Control control) {
    return control != Control::main_window && control_spec(control).kind == ControlKind::edit_box;
}

// Edit boxes have contents, and picture boxes only the name their text gives screen readers.
bool has_caption(Control control) {
    const ControlKind kind = control_spec(control).kind;
    return kind != ControlKind::edit_box && kind != ControlKind::picture_box;
}

bool own_style_visible(HWND window) {
    return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

std::unique_ptr<Win32Window> Win32Window::make(GdiFrame& frame, WindowEvents& events) {
    std::unique_ptr<Win32Window> window(new Win32Window(frame, events));
    return window->create() ? std::move(window) : nullptr;
}

Win32Window::Win32Window(GdiFrame& frame, WindowEvents& events) : frame_(frame), events_(events) {}

Win32Window::~Win32Window() {
    frame_.on_changed(nullptr);
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    for (const auto& [colour, brush] : brushes_) {
        DeleteObject(brush);
    }
}

bool Win32Window::create() {
    if (!register_classes(&main_procedure, &frame_procedure, &focus_ring_procedure)) {
        return false;
    }
    const std::wstring caption = wide_from_text(kWindowCaption);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Made without a size: its density, which the size follows, is known once it is made.
    window_ = CreateWindowExW(0, kMainClass, caption.c_str(), kMainStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, nullptr);
    if (window_ == nullptr) {
        return false;
    }
    // Messages before this one, while Windows makes the window, take the default course.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    fonts_ = std::make_unique<ControlFonts>(dpi_scale_of(window_));
    const RECT outer = outer_rect_of_client(dpi_scale());
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    read_face_colours();
    children_ = create_control_windows(window_, *fonts_);
    for (const ControlSpec& row : control_table()) {
        if (!is_frame_control(row.name) && !children_.contains(row.name)) {
            return false;
        }
    }
    // The frame's window lies where the main picture box does, over the canvas's rows below it,
    // and above every control of the page.
    // Its text is what screen readers call it; Tab reaches it after every control of the page.
    frame_window_ = CreateWindowExW(0, kFrameClass, wide_from_text(kFrameAccessibleName).c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, window_,
                                    nullptr, instance, nullptr);
    surface_ = GdiSurface::make(kFrameWidth, kSurfaceHeight);
    if (frame_window_ == nullptr || surface_ == nullptr) {
        return false;
    }
    SetWindowLongPtrW(frame_window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Windows moves the focus in stacking order: the frame goes just under the last control Tab
    // reaches, which lie beside it, not over it, and above everything of the page it does cover.
    SetWindowPos(frame_window_, child(tab_order().back()), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!create_focus_ring() || !place_frame_windows()) {
        return false;
    }
    for (const ControlSpec& row : control_table()) {
        if (!is_frame_control(row.name)) {
            own_shown_[row.name] = row.shown_at_start;
        }
    }
    frame_.on_changed([this] {
        frame_dirty_ = true;
        InvalidateRect(frame_window_, nullptr, FALSE);
        describe_frame();
    });
    // The pictures the table gives its boxes; the canvas's band is the frame's own.
    for (const ControlSpec& row : control_table()) {
        if (row.picture != nullptr && row.kind == ControlKind::picture_box) {
            set_picture(row.name, row.picture());
        }
    }
    return true;
}

bool Win32Window::create_focus_ring() {
    // Hidden until the frame has the focus; a sibling of the frame just under it, so it lies over
    // the page but never over the frame's own pixels.
    focus_ring_ = CreateWindowExW(0, kFocusRingClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                  window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (focus_ring_ == nullptr) {
        return false;
    }
    SetWindowPos(focus_ring_, frame_window_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

bool Win32Window::place_frame_windows() {
    const DpiScale scale = dpi_scale();
    const Geometry main_box = window_rect_of(Control::图片框主图);
    const DpiScale::Run across = scale.run(main_box.x, kFrameWidth);
    const DpiScale::Run down = scale.run(main_box.y, kSurfaceHeight);
    SetWindowPos(frame_window_, nullptr, across.start, down.start, across.extent, down.extent,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    scaled_frame_.reset();
    // The ring hugs the frame's window, as wide as at the density.
    const int ring = scale.pixels(kFocusRingWidth);
    const int width = across.extent + 2 * ring;
    const int height = down.extent + 2 * ring;
    SetWindowPos(focus_ring_, nullptr, across.start - ring, down.start - ring, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Its shape is the ring alone.
    HRGN shape = CreateRectRgn(0, 0, width, height);
    HRGN hole = CreateRectRgn(ring, ring, width - ring, height - ring);
    const bool shaped = shape != nullptr && hole != nullptr &&
                        CombineRgn(shape, shape, hole, RGN_DIFF) != ERROR &&
                        SetWindowRgn(focus_ring_, shape, FALSE) != 0;
    if (hole != nullptr) {
        DeleteObject(hole);
    }
    if (!shaped && shape != nullptr) {
        DeleteObject(shape);  // the window owns it only once it took it
    }
    return shaped;
}

void Win32Window::move_to_density(DpiScale scale, const RECT& suggested) {
    // The fonts of the old density go once every control has taken one of the new.
    std::unique_ptr<ControlFonts> previous_fonts =
        std::exchange(fonts_, std::make_unique<ControlFonts>(scale));
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    lay_out_control_windows(children_, *fonts_);
    if (!place_frame_windows()) {
        log_line(LogCategory::ui, "density: the frame's focus ring could not be shaped");
    }
    previous_fonts.reset();
    RedrawWindow(window_, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

HWND Win32Window::child(Control control) const {
    const auto found = children_.find(control);
    return found != children_.end() ? found->second : nullptr;
}

HWND Win32Window::control_handle(Control control) const {
    if (control == Control::main_window) {
        return window_;
    }
    return is_frame_control(control) ? frame_window_ : child(control);
}

void Win32Window::show_page(int page) {
    if (page != 1 && page != 2) {
        return;
    }
    page_ = page;
    TabCtrl_SetCurSel(child(Control::选择夹1), page - 1);
    for (const auto& [control, shown] : own_shown_) {
        place_on_page(control);
    }
    ShowWindow(frame_window_, page == 1 ? SW_SHOWNA : SW_HIDE);
    // The frame's mark goes with it, whatever became of the focus.
    ShowWindow(focus_ring_, page == 1 && GetFocus() == frame_window_ ? SW_SHOWNA : SW_HIDE);
}

void Win32Window::place_on_page(Control control) {
    HWND window = child(control);
    const int page = control_spec(control).page;
    const bool visible = own_shown_.at(control) && (page == 0 || page == page_);
    if (window != nullptr && own_style_visible(window) != visible) {
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
    }
}

Text Win32Window::content(Control control) const {
    return is_edit_box(control) ? window_text(child(control)) : Text();
}

void Win32Window::set_content(Control control, const Text& text) {
    if (!is_edit_box(control)) {
        return;
    }
    // The edit control breaks lines only at CR LF.
    const Text written = control_spec(control).multi_line ? with_crlf_line_breaks(text) : text;
    writing_ = true;
    SetWindowTextW(child(control), wide_from_text(written).c_str());
    writing_ = false;
}

Text Win32Window::caption(Control control) const {
    if (control == Control::main_window) {
        return window_text(window_);
    }
    if (is_frame_control(control)) {
        return frame_.caption(control);
    }
    return has_caption(control) ? window_text(child(control)) : Text();
}

void Win32Window::set_caption(Control control, const Text& text) {
    if (control == Control::main_window) {
        SetWindowTextW(window_, wide_from_text(text).c_str());
    } else if (is_frame_control(control)) {
        frame_.set_caption(control, text);
    } else if (has_caption(control)) {
        SetWindowTextW(child(control), wide_from_text(text).c_str());
    }
}

bool Win32Window::shown(Control control) const {
    if (control == Control::main_window) {
        return IsWindowVisible(window_) != 0;
    }
    return is_frame_control(control) ? frame_.shown(control) : own_shown_.at(control);
}

void Win32Window::set_shown(Control control, bool shown) {
    if (control == Control::main_window) {
        ShowWindow(window_, shown ? SW_SHOW : SW_HIDE);
    } else if (is_frame_control(control)) {
        frame_.set_shown(control, shown);
    } else {
        own_shown_.at(control) = shown;
        place_on_page(control);
    }
}

bool Win32Window::enabled(Control control) const {
    if (is_frame_control(control)) {
        return true;
    }
    return IsWindowEnabled(control_handle(control)) != 0;
}

void Win32Window::set_enabled(Control control, bool enabled) {
    if (!is_frame_control(control)) {
        EnableWindow(control_handle(control), enabled ? TRUE : FALSE);
    }
}

bool Win32Window::checked(Control control) const {
    if (control == Control::main_window || control_spec(control).kind != ControlKind::check_box) {
        return false;
    }
    return SendMessageW(child(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Window::set_picture(Control control, ByteView bytes) {
    if (play_animation(control, bytes)) {
        return;
    }
    show_picture(control, [&](PictureSize box) {
        return decode_picture_pixels(bytes, box, packed_rgb(face_));
    });
}

void Win32Window::set_picture_from_opened_file(Control control, const ReadableFile& file) {
    if (const std::optional<ByteBlock> whole = whole_if_it_may_animate(file)) {
        set_picture(control, view_of(*whole));
        return;
    }
    show_picture(control, [&](PictureSize box) {
        return decode_picture_file_pixels(file, box, packed_rgb(face_));
    });
}

void Win32Window::show_picture(Control control, const DecodeForBox& decode) {
    animations_.erase(control);
    frame_.set_replay(control, {});
    if (const std::optional<PictureSize> box = picture_box_size(control)) {
        show_pixels(control, decode(*box));
    }
}

bool Win32Window::play_animation(Control control, ByteView bytes) {
    const std::optional<PictureSize> box = picture_box_size(control);
    if (!box) {
        return false;
    }
    // The one playing before stops first: the new one shows its first frame as it starts.
    animations_.erase(control);
    PictureReplay replay = picture_replay_for_box(bytes, *box);
    std::unique_ptr<Animation> animation = play_picture_animation(
        replay, packed_rgb(face_),
        [this, control](Pixels frame) { show_pixels(control, std::move(frame)); });
    if (animation == nullptr) {
        return false;
    }
    animations_[control] = std::move(animation);
    // A clip of the frame plays it from its start, as the Linux frame model replays it.
    frame_.set_replay(control, std::move(replay));
    return true;
}

std::optional<PictureSize> Win32Window::picture_box_size(Control control) const {
    if (is_frame_control(control)) {
        return box_size(control);
    }
    if (control == Control::main_window || control_spec(control).kind != ControlKind::picture_box) {
        return std::nullopt;
    }
    const Geometry rect = scaled_rect_of(control, dpi_scale());
    return PictureSize{rect.width, rect.height};
}

void Win32Window::show_pixels(Control control, std::optional<Pixels> pixels) {
    if (is_frame_control(control)) {
        frame_.set_picture(control, std::move(pixels));
        return;
    }
    pictures_[control] = std::move(pixels);
    InvalidateRect(child(control), nullptr, FALSE);
}

bool Win32Window::has_picture(Control control) const {
    if (is_frame_control(control)) {
        return frame_.has_picture(control);
    }
    const auto found = pictures_.find(control);
    return found != pictures_.end() && found->second.has_value();
}

void Win32Window::show_and_paint() {
    // Centred on the work area of the screen, as the program was first made to start.
    RECT outer{};
    GetWindowRect(window_, &outer);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    if (annotations_ == nullptr &&
        SetTimer(window_, kAnnotateTimer, USER_TIMER_MINIMUM, nullptr) == 0) {
        log_line(LogCategory::ui, "accessibility: the window could not ask to be annotated");
    }
}

void Win32Window::annotate_for_screen_readers() {
    if (annotations_ != nullptr || !ole_.start()) {
        return;
    }
    annotations_ = AccessibleAnnotations::make();
    if (annotations_ == nullptr) {
        return;
    }
    // Buttons, the check box and labels are named by their own text, and the picture boxes and
    // the frame by theirs; oleacc would name an editor by a label just before it in the
    // stacking order, which the order Tab takes does not keep, and a colon with it. An oleacc
    // that refuses once (Wine's, which keeps no annotations) refuses every time: the window stops
    // asking.
    bool taken = annotations_->set_role(frame_window_, ROLE_SYSTEM_GRAPHIC);
    for (auto each = children_.begin(); taken && each != children_.end(); ++each) {
        const auto& [control, handle] = *each;
        const ControlKind kind = control_spec(control).kind;
        if (kind == ControlKind::edit_box) {
            taken = annotations_->set_name(handle, wide_from_text(accessible_name(control)));
        } else if (kind == ControlKind::picture_box) {
            taken = annotations_->set_role(handle, ROLE_SYSTEM_GRAPHIC);
        }
    }
    if (!taken) {
        annotations_.reset();
        return;
    }
    frame_description_.clear();
    describe_frame();
}

void Win32Window::describe_frame() {
    if (annotations_ == nullptr) {
        return;
    }
    std::wstring description = wide_from_text(text_from_utf8(frame_alt_text(frame_.captions())));
    if (description == frame_description_) {
        return;
    }
    if (!annotations_->set_description(frame_window_, description)) {
        annotations_.reset();
        return;
    }
    frame_description_ = std::move(description);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, frame_window_, OBJID_CLIENT, CHILDID_SELF);
}

// What DragAcceptFiles does, without loading the shell's library at start for it: files dropped
// then come as WM_DROPFILES.
void Win32Window::register_drop_target() {
    SetWindowLongPtrW(window_, GWL_EXSTYLE,
                      GetWindowLongPtrW(window_, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
}

LRESULT CALLBACK Win32Window::main_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self != nullptr ? self->handle_message(message, w, l)
                           : DefWindowProcW(window, message, w, l);
}

LRESULT CALLBACK Win32Window::frame_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self != nullptr ? self->handle_frame_message(message, w, l)
                           : DefWindowProcW(window, message, w, l);
}

LRESULT CALLBACK Win32Window::focus_ring_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;  // clicks go through to what lies under it
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            RECT all{};
            GetClientRect(window, &all);
            FillRect(dc, &all, GetSysColorBrush(COLOR_HIGHLIGHT));
            EndPaint(window, &paint);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, w, l);
    }
}

LRESULT Win32Window::handle_frame_message(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_PAINT:
            paint_frame(frame_window_);
            return 0;
        case WM_LBUTTONDOWN:
            // A click gives the frame the keyboard, as Tab does: the window's keys then act on it.
            SetFocus(frame_window_);
            track_press(l);
            return 0;
        case WM_RBUTTONDOWN:
            SetFocus(frame_window_);
            return 0;
        case WM_MOUSEMOVE:
            if (pressed_at_ && (w & MK_LBUTTON) != 0 &&
                (std::abs(GET_X_LPARAM(l) - pressed_at_->x) >=
                     system_metric_at(SM_CXDRAG, dpi_scale()) ||
                 std::abs(GET_Y_LPARAM(l) - pressed_at_->y) >=
                     system_metric_at(SM_CYDRAG, dpi_scale()))) {
                pressed_at_.reset();
                ReleaseCapture();
                drag_frame_out();
            }
            return 0;
        case WM_LBUTTONUP:
            pressed_at_.reset();
            ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED:
            pressed_at_.reset();
            return 0;
        case WM_CONTEXTMENU:
            show_frame_menu(l);
            return 0;
        case WM_KEYUP:
            // The menu key, taken here rather than left to DefWindowProc, which under Wine makes
            // no WM_CONTEXTMENU of it.
            if (w == VK_APPS) {
                show_frame_menu(-1);
                return 0;
            }
            return DefWindowProcW(frame_window_, message, w, l);
        case WM_SETFOCUS:
            ShowWindow(focus_ring_, SW_SHOWNA);
            return 0;
        case WM_KILLFOCUS:
            ShowWindow(focus_ring_, SW_HIDE);
            return 0;
        default:
            return DefWindowProcW(frame_window_, message, w, l);
    }
}

LRESULT Win32Window::activated(WPARAM w, LPARAM l) {
    if (LOWORD(w) == WA_INACTIVE) {
        HWND focus = GetFocus();
        focus_before_deactivation_ = focus != nullptr && IsChild(window_, focus) ? focus : nullptr;
        return DefWindowProcW(window_, WM_ACTIVATE, w, l);
    }
    // The first time, or when that control is gone, the first control Tab reaches has it, as on
    // Linux: otherwise the window itself would, which nobody can see nor type into.
    HWND focus = focus_before_deactivation_;
    if (focus == nullptr || !IsChild(window_, focus) || !IsWindowVisible(focus) ||
        !IsWindowEnabled(focus)) {
        focus = GetNextDlgTabItem(window_, nullptr, FALSE);
    }
    if (HIWORD(w) == 0 && focus != nullptr) {
        SetFocus(focus);
        return 0;
    }
    return DefWindowProcW(window_, WM_ACTIVATE, w, l);
}

void Win32Window::track_press(LPARAM where) {
    pressed_at_ = POINT{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    // The moves that make it a drag may leave the frame.
    SetCapture(frame_window_);
}

void Win32Window::show_frame_menu(LPARAM where) {
    POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    if (where == -1) {  // from the keyboard: at the frame's corner
        RECT frame{};
        GetWindowRect(frame_window_, &frame);
        at = {frame.left, frame.top};
    }
    const OwnedMenu menu = make_frame_menu();
    if (menu == nullptr) {
        return;
    }
    const UINT_PTR chosen =
        UINT_PTR(TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                                  at.y, frame_window_, nullptr));
    if (const std::optional<FrameAction> action = frame_action_of_menu_choice(chosen)) {
        run_frame_action(*action);
    }
}

void Win32Window::dispatch(MSG& message) {
    if (take_key(message) || press_button_by_enter(message)) {
        return;
    }
    if (!IsDialogMessageW(window_, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool Win32Window::take_key(const MSG& message) {
    if (message.message != WM_KEYDOWN ||
        (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
        return false;
    }
    const std::optional<FrameAction> action =
        frame_action_of_key(UINT(message.wParam), GetKeyState(VK_CONTROL) < 0,
                            GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_MENU) < 0);
    if (!action) {
        return false;
    }
    const std::optional<Control> control = control_of_identifier(GetDlgCtrlID(message.hwnd));
    if (control && is_edit_box(*control) && child(*control) == message.hwnd) {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(message.hwnd, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        if (!editor_leaves_key_to_window(*action, start != end, clipboard_holds())) {
            return false;
        }
    }
    run_frame_action(*action);
    return true;
}

// The dialog manager presses a focused button on Enter only in a dialog, which this window is
// not; without this, Enter would go to a default button the window does not have. Enter toggles
// the check box too, as Space does, the same as on Linux.
bool Win32Window::press_button_by_enter(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN ||
        !IsChild(window_, message.hwnd)) {
        return false;
    }
    const std::optional<Control> control = control_of_identifier(GetDlgCtrlID(message.hwnd));
    const bool pressable = control && (control_spec(*control).kind == ControlKind::button ||
                                       control_spec(*control).kind == ControlKind::check_box);
    if (!pressable || child(*control) != message.hwnd) {
        return false;
    }
    SendMessageW(message.hwnd, BM_CLICK, 0, 0);
    return true;
}

void Win32Window::run_frame_action(FrameAction action) {
    switch (action) {
        case FrameAction::copy_picture:
            copy_frame();
            return;
        case FrameAction::paste_picture:
            events_.picture_pasted(clipboard_picture(window_, packed_rgb(face_)));
            return;
        case FrameAction::save:
            press_save();
            return;
        case FrameAction::save_as:
            events_.save_as_requested();
            return;
        case FrameAction::export_clip:
            events_.export_clip_requested();
            return;
    }
}

std::optional<Pixels> Win32Window::composed_frame() const {
    return gdi_compose_frame(frame_.captions(), frame_.pictures(), frame_.background());
}

void Win32Window::copy_frame() {
    const std::optional<Pixels> frame = composed_frame();
    if (!frame ||
        !copy_picture_to_clipboard(window_, frame->view(), frame_alt_text(frame_.captions()))) {
        log_line(LogCategory::ui, "copy: the frame could not be put on the clipboard");
    }
}

// The button itself is what the key presses: it does whatever a click does, and nothing while
// the button is disabled.
void Win32Window::press_save() {
    HWND button = child(Control::按钮2);
    if (button != nullptr && IsWindowEnabled(button)) {
        events_.clicked(Control::按钮2);
    }
}

void Win32Window::drag_frame_out() {
    std::optional<Pixels> frame = composed_frame();
    if (!frame || !ole_.start()) {
        return;
    }
    const auto data = make_frame_drag_data(
        std::move(*frame), frame_alt_text(frame_.captions()),
        [now = current_date_time()](ByteView png) {
            return write_drag_file(drag_file_folder(), date_time_to_text(now), "png", png);
        });
    own_drag_ = true;
    drag_out(*data.Get());
    // A drop on this window itself was posted to it during the drag, before this.
    own_drag_ = PostMessageW(window_, kOwnDragEnded, 0, 0) != 0;
}

LRESULT Win32Window::handle_message(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_COMMAND:
            command(LOWORD(w), HIWORD(w));
            return 0;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(l);
            if (header->hwndFrom == child(Control::选择夹1) && header->code == TCN_SELCHANGE) {
                show_page(TabCtrl_GetCurSel(header->hwndFrom) + 1);
            }
            return 0;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            return colour_control(reinterpret_cast<HWND>(l), reinterpret_cast<HDC>(w));
        case WM_DRAWITEM:
            draw_picture_box(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
            return TRUE;
        case WM_DROPFILES:
            if (own_drag_) {  // our own frame coming back is no import
                DragFinish(reinterpret_cast<HDROP>(w));
            } else {
                dropped(reinterpret_cast<HDROP>(w));
            }
            return 0;
        case kOwnDragEnded:
            own_drag_ = false;
            return 0;
        case WM_TIMER:
            if (w != kAnnotateTimer) {
                return DefWindowProcW(window_, message, w, l);
            }
            KillTimer(window_, kAnnotateTimer);
            annotate_for_screen_readers();
            return 0;
        case WM_ACTIVATE:
            return activated(w, l);
        case WM_DPICHANGED:
            // The new density is what GetDpiForWindow gives from now on; the message says it.
            move_to_density(DpiScale(HIWORD(w)), *reinterpret_cast<const RECT*>(l));
            return 0;
        case WM_CLOSE:
            // The program ends with its window: the start routine's message loop returns.
            PostQuitMessage(0);
            return 0;
        case WM_ERASEBKGND:
            erase_background(reinterpret_cast<HDC>(w));
            return 1;
        case WM_THEMECHANGED:
        case WM_SYSCOLORCHANGE:
            read_face_colours();
            RedrawWindow(window_, nullptr, nullptr,
                         RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
            return 0;
        default:
            return DefWindowProcW(window_, message, w, l);
    }
}

void Win32Window::command(int identifier, int notification) {
    const std::optional<Control> control = control_of_identifier(identifier);
    if (!control) {
        return;
    }
    const ControlKind kind = control_spec(*control).kind;
    if (kind == ControlKind::edit_box && notification == EN_CHANGE && !writing_) {
        events_.content_changed(*control);
    } else if ((kind == ControlKind::button || kind == ControlKind::check_box) &&
               notification == BN_CLICKED) {
        events_.clicked(*control);
    } else if (kind == ControlKind::picture_box && notification == STN_CLICKED) {
        events_.left_button_pressed(*control);
    }
}

LRESULT Win32Window::colour_control(HWND control, HDC dc) {
    const std::optional<Control> name = control_of_identifier(GetDlgCtrlID(control));
    const ControlSpec* row = name ? &control_spec(*name) : nullptr;
    const COLORREF background =
        row != nullptr && row->background ? colour_ref(*row->background) : face_;
    SetTextColor(dc,
                 row != nullptr && row->text_colour ? colour_ref(*row->text_colour) : face_text_);
    SetBkColor(dc, background);
    return reinterpret_cast<LRESULT>(brush_of(background));
}

HBRUSH Win32Window::brush_of(COLORREF colour) {
    HBRUSH& brush = brushes_[colour];
    if (brush == nullptr) {
        brush = CreateSolidBrush(colour);
    }
    return brush;
}

void Win32Window::read_face_colours() {
    HDC dc = GetDC(window_);
    if (dc == nullptr) {
        return;
    }
    SendMessageW(window_, WM_CTLCOLORDLG, WPARAM(dc), LPARAM(window_));
    face_ = GetBkColor(dc);
    face_text_ = GetTextColor(dc);
    ReleaseDC(window_, dc);
    frame_.set_background(rgb_of(face_));
}

void Win32Window::erase_background(HDC dc) {
    RECT client{};
    GetClientRect(window_, &client);
    FillRect(dc, &client, brush_of(face_));
}

void Win32Window::draw_picture_box(const DRAWITEMSTRUCT& item) {
    const std::optional<Control> control = control_of_identifier(int(item.CtlID));
    const RECT& rect = item.rcItem;
    const auto found = control ? pictures_.find(*control) : pictures_.end();
    if (found == pictures_.end() || !found->second) {
        FillRect(item.hDC, &rect, brush_of(face_));
        return;
    }
    // A picture decoded before the window moved to another density is drawn at the new size.
    const PictureSize box{rect.right - rect.left, rect.bottom - rect.top};
    if (found->second->size() != box) {
        if (std::optional<Pixels> rescaled = scaled_to_box(*found->second, box)) {
            found->second = std::move(rescaled);
        }
    }
    draw_pixel_rows(item.hDC, rect.left, rect.top, found->second->view());
}

void Win32Window::dropped(HDROP drop) {
    TextList paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(std::size_t(length) + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
        paths.push_back(text_path(path));
    }
    DragFinish(drop);
    if (!paths.empty()) {
        events_.files_dropped(paths);
    }
}

void Win32Window::paint_frame(HWND frame_window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(frame_window, &paint);
    if (frame_dirty_) {
        frame_dirty_ = !gdi_compose_surface(frame_.captions(), frame_.pictures(),
                                            frame_.background(), *surface_);
        scaled_frame_.reset();
    }
    RECT shown{};
    GetClientRect(frame_window, &shown);
    const PictureSize size{shown.right, shown.bottom};
    if (size == PictureSize{kFrameWidth, kSurfaceHeight}) {
        BitBlt(dc, 0, 0, kFrameWidth, kSurfaceHeight, surface_->dc(), 0, 0, SRCCOPY);
    } else {
        // Scaled by the area averager the pictures are scaled with, so that the captions come out
        // smooth whatever GDI's own stretching does on the system it runs on.
        if (!scaled_frame_) {
            if (std::optional<Pixels> shown_frame = opaque_pixels_of(*surface_)) {
                scaled_frame_ = scaled_to_box(*shown_frame, size);
            }
        }
        if (scaled_frame_) {
            draw_pixel_rows(dc, 0, 0, scaled_frame_->view());
        }
    }
    EndPaint(frame_window, &paint);
}