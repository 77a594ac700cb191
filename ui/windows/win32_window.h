#pragma once
// The main window of the Windows program: Windows' own standard controls made from the control
// table (ui/windows/control_windows.h) and one window that shows the frame GDI composes from the
// frame data (frame/windows/gdi_frame.h). The handlers reach it through the Controls interface
// alone, as they reach the Qt window on Linux; what the user does comes back as WindowEvents.
// The frame leaves it as on Linux: by its context menu, the keys of its entries anywhere in the
// window (ui/windows/frame_keys.h), the clipboard (ui/windows/system_clipboard.h) and a drag
// (ui/windows/frame_drag.h); a click or Tab gives it the keyboard, marked by a ring around it.
// Everything is laid out at the window's density (platform/dpi_scale.h): its size, the controls'
// places and fonts, and the frame, shown scaled from the 600 × 433 pixels it is, which are what
// leaves the window. It lays itself out again when Windows moves it to a screen of another
// density.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "frame/window.h"
#include "frame/window_events.h"
#include "frame/windows/gdi_frame.h"
#include "pictures/animation/animation.h"
#include "pictures/pixels.h"
#include "platform/dpi_scale.h"
#include "platform/windows/gdi_surface.h"
#include "ui/windows/accessible_annotations.h"
#include "ui/windows/control_windows.h"
#include "ui/windows/frame_keys.h"
#include "ui/windows/ole_session.h"

class Win32Window final : public Window {
  public:
    // Makes the window, hidden, with every control; nothing when Windows cannot make the window
    // or one of its controls. `frame` and `events` must outlive the window.
    static std::unique_ptr<Win32Window> make(GdiFrame& frame, WindowEvents& events);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    HWND handle() const { return window_; }
    // The child window of a control outside the frame; the frame's window for the frame's own.
    HWND control_handle(Control control) const;
    // The page the tab control shows, 1 or 2.
    int page() const { return page_; }
    void show_page(int page);

    Text content(Control control) const override;
    void set_content(Control control, const Text& text) override;
    Text caption(Control control) const override;
    void set_caption(Control control, const Text& text) override;
    bool shown(Control control) const override;
    void set_shown(Control control, bool shown) override;
    bool enabled(Control control) const override;
    void set_enabled(Control control, bool enabled) override;
    bool checked(Control control) const override;
    void set_picture(Control control, ByteView bytes) override;
    bool has_picture(Control control) const override;
    void set_picture_from_opened_file(Control control, const ReadableFile& file) override;

    void show_and_paint() override;
    void register_drop_target() override;

    // Hands a message from the thread's queue on as the program's message loop does: a key of
    // the frame's actions to the window before the control with the focus sees it (anywhere in
    // the window), Tab and Shift+Tab between the controls as in a dialog, and everything else to
    // its window.
    void dispatch(MSG& message);
    // What the frame's menu entry, or its key, does.
    void run_frame_action(FrameAction action);
    // The mark of the frame's keyboard focus, a ring on the window around the frame.
    HWND focus_ring() const { return focus_ring_; }
    // The density the window is laid out at.
    DpiScale dpi_scale() const { return fonts_->scale(); }

  private:
    using DecodeForBox = std::function<std::optional<Pixels>(PictureSize box)>;

    Win32Window(GdiFrame& frame, WindowEvents& events);
    bool create();

    static LRESULT CALLBACK main_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK frame_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK focus_ring_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle_message(UINT message, WPARAM w, LPARAM l);
    LRESULT handle_frame_message(UINT message, WPARAM w, LPARAM l);
    // True when the message was a key of the frame's actions, which the window then ran.
    bool take_key(const MSG& message);
    // True when the message was Enter on one of the window's push buttons, which it then pressed.
    bool press_button_by_enter(const MSG& message);
    // Tells screen readers what Windows cannot read from the controls themselves: the editors'
    // names, the pictures' role and the frame's description. After the first paint, as it starts
    // COM and loads oleacc.
    void annotate_for_screen_readers();
    // The frame's description made again from its captions, when they changed.
    void describe_frame();
    bool create_focus_ring();
    // The frame's window and its focus ring at their places at the window's density; false when
    // Windows could not shape the ring.
    bool place_frame_windows();
    // Lays the window out at a screen's new density in the rectangle Windows suggests for it.
    void move_to_density(DpiScale scale, const RECT& suggested);
    void show_frame_menu(LPARAM where);
    // The left button pressed on the frame: a drag once it has moved the system's drag distance.
    void track_press(LPARAM where);
    // Gives the keyboard back to the control that had it when the window was deactivated.
    LRESULT activated(WPARAM w, LPARAM l);
    void copy_frame();
    void press_save();
    void drag_frame_out();
    // The composed frame the clipboard and a drag offer; nothing when GDI could not compose it.
    std::optional<Pixels> composed_frame() const;
    void command(int identifier, int notification);
    LRESULT colour_control(HWND control, HDC dc);
    // The colours of the window's face and of text on it, as the window's answer to
    // WM_CTLCOLORDLG gives them: the system's, or a skin engine's once it has subclassed the
    // window. Read at the start and again whenever the window is told its theme changed.
    void read_face_colours();
    void erase_background(HDC dc);
    HBRUSH brush_of(COLORREF colour);
    void draw_picture_box(const DRAWITEMSTRUCT& item);
    void dropped(HDROP drop);
    void paint_frame(HWND frame_window);
    // A picture box's picture from `decode` at the size the box shows it; a frame box's goes to
    // the frame. It ends the box's animation.
    void show_picture(Control control, const DecodeForBox& decode);
    // Plays an animated GIF or WebP in the box; false for any other picture.
    bool play_animation(Control control, ByteView bytes);
    // The size a picture box shows its picture at; nothing for a control that is not one.
    std::optional<PictureSize> picture_box_size(Control control) const;
    void show_pixels(Control control, std::optional<Pixels> pixels);
    // Shows a control's child window when its own setting says so and it lies on the page shown.
    void place_on_page(Control control);
    HWND child(Control control) const;

    GdiFrame& frame_;
    WindowEvents& events_;
    HWND window_ = nullptr;
    HWND frame_window_ = nullptr;
    HWND focus_ring_ = nullptr;
    // Where the left button went down on the frame, while it is down and no drag has started.
    std::optional<POINT> pressed_at_;
    // From the start of a drag of the frame until the window's queue has taken every message
    // posted by the drop: a drop of it on the window itself is our own frame coming back.
    bool own_drag_ = false;
    OleSession ole_;
    // Null until the window has been shown, and when oleacc cannot be had.
    std::unique_ptr<AccessibleAnnotations> annotations_;
    // The frame's description as screen readers were last told it.
    std::wstring frame_description_;
    // The control that had the keyboard when the window was deactivated, given it back when the
    // window is active again (a box closing, another program left).
    HWND focus_before_deactivation_ = nullptr;
    // Made anew, at the new density, when the window moves to a screen of another.
    std::unique_ptr<ControlFonts> fonts_ = std::make_unique<ControlFonts>();
    std::unordered_map<Control, HWND> children_;
    // The shown setting of each child window: a control of the page not shown keeps its own.
    std::unordered_map<Control, bool> own_shown_;
    std::unordered_map<Control, std::optional<Pixels>> pictures_;
    std::unordered_map<COLORREF, HBRUSH> brushes_;
    COLORREF face_ = 0;
    COLORREF face_text_ = 0;
    std::unique_ptr<GdiSurface> surface_;
    bool frame_dirty_ = true;
    // The composed frame scaled to the frame window's size, when that is not the frame's own;
    // made again after each composition and each change of density.
    std::optional<Pixels> scaled_frame_;
    // Set while a handler writes an edit box, whose own change notification must not be taken
    // for typing.
    bool writing_ = false;
    int page_ = 1;
    // The playing pictures of the boxes, declared last: each stops before what it draws on goes.
    std::unordered_map<Control, std::unique_ptr<Animation>> animations_;
};
