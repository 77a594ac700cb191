// The Windows program's window under Wine: built from the control table (caption, client size,
// every control where the table puts it, fonts, pages), its controls read and written by the
// handlers' interface, and what the user does reported as the window's events.

#include "ui/windows/win32_window.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frame/frame_layout.h"
#include "platform/windows/wide_text.h"
#include "support/files_fixture.h"
#include "support/gif_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/windows/recorded_events.h"

namespace {

// Each test gets a fresh window built on its own frame and event record, not shown on screen;
// tests that depend on painting, stacking or Tab order call show_and_paint themselves. The dir and
// at members used for files come from the Files base.
class Win32WindowTest : public Files {
  protected:
    void SetUp() override {
        // Asserting here ends the test before any later step can dereference a null window.
        window = Win32Window::make(frame, events);
        ASSERT_NE(window, nullptr);
    }

    // The control's rectangle in the main window's client area, as Windows has it.
    Geometry placed(Control control) const {
        HWND handle = window->control_handle(control);
        RECT rect{};
        GetWindowRect(handle, &rect);
        // With a count of 2, the RECT's two corners are converted as points from screen to client
        // coordinates. For example, a screen rectangle (110,220)-(210,250) with the client origin
        // at (100,200) becomes Geometry {10, 20, 100, 30}.
        MapWindowPoints(HWND_DESKTOP, window->handle(), reinterpret_cast<POINT*>(&rect), 2);
        return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }

    bool own_visible(Control control) const {
        // Reads the WS_VISIBLE bit of the control's own style. This bit holds whether or not the
        // main window is on screen, whereas IsWindowVisible would report false for every control
        // of a window that was never shown.
        return (GetWindowLongW(window->control_handle(control), GWL_STYLE) & WS_VISIBLE) != 0;
    }

    // frame and events are declared before window, so they are destroyed after it and outlive the
    // window that writes to them.
    GdiFrame frame{Rgb{240, 240, 240}};
    RecordedEvents events;
    std::unique_ptr<Win32Window> window;
};

TEST_F(Win32WindowTest, HasTheCaptionAndClientSizeOfTheTable) {
    EXPECT_EQ(window->caption(Control::main_window), Text(kWindowCaption));
    RECT client{};
    GetClientRect(window->handle(), &client);
    // The client area, not the outer window with its border and caption, must match the table.
    EXPECT_EQ(client.right, kClientWidth);
    EXPECT_EQ(client.bottom, kClientHeight);
}

TEST_F(Win32WindowTest, EveryControlLiesWhereTheTablePutsIt) {
    for (const ControlSpec& row : control_table()) {
        // Frame controls are drawn into the frame's single window rather than placed one by one,
        // so only that surface is checked, after the loop.
        if (is_frame_control(row.name)) {
            continue;
        }
        SCOPED_TRACE(std::string(control_name(row.name)));
        EXPECT_EQ(placed(row.name), window_rect_of(row.name));
        // An edit box's table text is its content, so its caption reads back empty.
        EXPECT_EQ(window->caption(row.name),
                  row.kind == ControlKind::edit_box ? Text() : Text(row.text));
        if (row.kind == ControlKind::edit_box) {
            EXPECT_EQ(window->content(row.name), Text(row.text));
        }
    }
    // The frame's window: the main picture box and the canvas below it, one surface.
    const Geometry main_box = window_rect_of(Control::图片框主图);
    // The surface starts at the main picture box's corner, is kFrameWidth wide and kSurfaceHeight
    // high.
    EXPECT_EQ(placed(Control::画板1),
              (Geometry{main_box.x, main_box.y, kFrameWidth, kSurfaceHeight}));
}

// What lies above what follows the table's stacking order: a control above its parent, an earlier
// row above a later one, and the frame above the page it is on.
TEST_F(Win32WindowTest, ControlsStackAsTheTableSays) {
    // Shown first because ChildWindowFromPointEx with CWP_SKIPINVISIBLE passes over windows that
    // are not visible.
    window->show_and_paint();
    // Finds the child lying at the centre of the table rectangle. For example, {10, 20, 100, 30}
    // gives the point (60, 35).
    const auto topmost_at_centre_of = [&](Control control) {
        const Geometry rect = window_rect_of(control);
        return ChildWindowFromPointEx(window->handle(),
                                      POINT{rect.x + rect.width / 2, rect.y + rect.height / 2},
                                      CWP_SKIPINVISIBLE);
    };
    for (const Control control : {Control::图片框3, Control::按钮2, Control::编辑框主标题,
                                  Control::选择框图中图, Control::图片框广告}) {
        SCOPED_TRACE(std::string(control_name(control)));
        EXPECT_EQ(topmost_at_centre_of(control), window->control_handle(control));
    }
    EXPECT_EQ(topmost_at_centre_of(Control::画板1), window->control_handle(Control::画板1));
}

TEST_F(Win32WindowTest, ControlsWearTheBoldFaceAndHeightOfTheirRow) {
    for (const Control control : {Control::按钮2, Control::编辑框主标题, Control::标签5}) {
        SCOPED_TRACE(std::string(control_name(control)));
        // Dereferenced without a check, so every control listed here must have a font in its row.
        const FontSpec& row_font = *control_spec(control).font;
        auto* font = reinterpret_cast<HFONT>(
            SendMessageW(window->control_handle(control), WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW logical{};
        ASSERT_NE(GetObjectW(font, sizeof logical, &logical), 0);
        EXPECT_EQ(text_from_wide(logical.lfFaceName), Text(row_font.family));
        // A negative lfHeight sets the character height in pixels, without the internal leading,
        // so the row's pixel height appears negated.
        EXPECT_EQ(logical.lfHeight, -row_font.pixel_height);
        EXPECT_EQ(logical.lfWeight, FW_BOLD);
    }
}

// A control keeps its own shown setting; only the page shown shows its controls.
TEST_F(Win32WindowTest, PagesShowTheirOwnControlsAndKeepEachOnesSetting) {
    EXPECT_EQ(window->page(), 1);
    EXPECT_TRUE(own_visible(Control::按钮2));
    // Windows shows only page 1's controls, yet 编辑框1's own setting is still "shown". 编辑框图中图标题 is
    // on page 1 but is set hidden.
    EXPECT_FALSE(own_visible(Control::编辑框1));
    EXPECT_FALSE(own_visible(Control::编辑框图中图标题));
    EXPECT_FALSE(window->shown(Control::编辑框图中图标题));
    EXPECT_TRUE(window->shown(Control::编辑框1));

    window->show_page(2);
    EXPECT_TRUE(own_visible(Control::编辑框1));
    EXPECT_FALSE(own_visible(Control::按钮2));
    EXPECT_TRUE(window->shown(Control::按钮2));
    // Turning the control on while page 2 is up changes only its setting. It appears once page 1
    // is shown again, as the next lines check.
    window->set_shown(Control::编辑框图中图标题, true);
    EXPECT_FALSE(own_visible(Control::编辑框图中图标题));

    window->show_page(1);
    EXPECT_TRUE(own_visible(Control::编辑框图中图标题));
    EXPECT_TRUE(own_visible(Control::按钮2));
    EXPECT_FALSE(own_visible(Control::编辑框1));
}

// written is handed to set_content; read is what content must return afterwards.
struct ContentRow {
    const char* name;
    Control control;
    const char* written;  // GB18030
    const char* read;
};

TEST_F(Win32WindowTest, EditBoxesGiveBackWhatWasWrittenWithoutAnEvent) {
    // The multi-line box turns a bare \n into \r\n without doubling a \r\n already present. The
    // four-byte rows check that surrogate pairs survive the round trip.
    const ContentRow rows[] = {
        {"chinese", Control::编辑框主标题, "猫咪当选年度人物", "猫咪当选年度人物"},
        {"four_byte_characters", Control::编辑框主标题, "新闻😀𠀀", "新闻😀𠀀"},
        {"lines_in_multi_line_box", Control::编辑框滚动标题, "第一行\n第二行", "第一行\r\n第二行"},
        {"cr_lf_kept", Control::编辑框滚动标题, "a\r\nb", "a\r\nb"},
        {"empty", Control::编辑框月, "", ""},
    };
    for (const ContentRow& row : rows) {
        SCOPED_TRACE(row.name);
        window->set_content(row.control, row.written);
        EXPECT_EQ(window->content(row.control), Text(row.read));
    }
    // Content written through the interface raises no "changed" event.
    EXPECT_TRUE(events.events.empty());
}

TEST_F(Win32WindowTest, TypingClickingAndPressingAreReported) {
    // An lParam of 1 means a repeat count of one, so exactly one character is typed.
    SendMessageW(window->control_handle(Control::编辑框主标题), WM_CHAR, L'猫', 1);
    SendMessageW(window->control_handle(Control::按钮2), BM_CLICK, 0, 0);
    SendMessageW(window->control_handle(Control::选择框图中图), BM_CLICK, 0, 0);
    // A static control reports a click to its parent as WM_COMMAND with STN_CLICKED. The message
    // is sent straight to the main window here, with the control's identifier and handle.
    SendMessageW(window->handle(), WM_COMMAND,
                 MAKEWPARAM(control_identifier(Control::图片框3), STN_CLICKED),
                 LPARAM(window->control_handle(Control::图片框3)));

    EXPECT_EQ(window->content(Control::编辑框主标题), Text("猫"));
    EXPECT_TRUE(window->checked(Control::选择框图中图));
    // Events are recorded in the order the messages were sent.
    EXPECT_EQ(events.events, (std::vector<std::string>{"changed 编辑框主标题", "clicked 按钮2",
                                                       "clicked 选择框图中图", "pressed 图片框3"}));
}

TEST_F(Win32WindowTest, DisabledControlsSaySo) {
    window->set_enabled(Control::按钮下一张, false);
    EXPECT_FALSE(window->enabled(Control::按钮下一张));
    EXPECT_FALSE(IsWindowEnabled(window->control_handle(Control::按钮下一张)));
    window->set_enabled(Control::按钮下一张, true);
    EXPECT_TRUE(window->enabled(Control::按钮下一张));
}

// The frame's controls write the frame data, which the frame's window composes.
TEST_F(Win32WindowTest, FrameControlsWriteTheFrame) {
    // A frame control's caption is stored in the frame, and the window's caption reads it back
    // from there.
    window->set_caption(Control::透明标签主标题, "猫咪当选年度人物");
    EXPECT_EQ(frame.caption(Control::透明标签主标题), Text("猫咪当选年度人物"));
    EXPECT_EQ(window->caption(Control::透明标签主标题), Text("猫咪当选年度人物"));
    window->set_shown(Control::图片框图中图, true);
    EXPECT_TRUE(frame.shown(Control::图片框图中图));

    const ByteBlock jpeg =
        make_jpeg({64, 48}, [](int x, int y) { return quadrant_colour(x, y, 64, 48); });
    window->set_picture(Control::图片框主图, view_of(jpeg));
    EXPECT_TRUE(window->has_picture(Control::图片框主图));
    const FramePictures pictures = frame.pictures();
    ASSERT_TRUE(pictures.main);
    const PictureSize box = box_size(Control::图片框主图);
    // The decoded 64 × 48 picture is held at the box's size, not at its own size.
    EXPECT_EQ(pictures.main->width, box.width);
    EXPECT_EQ(pictures.main->height, box.height);
    EXPECT_TRUE(pictures.band);

    // 100 bytes of 0x42 do not decode as a picture, so the box loses the picture it had instead of
    // keeping it.
    window->set_picture(Control::图片框主图, view_of(ByteBlock(100, 0x42)));
    EXPECT_FALSE(window->has_picture(Control::图片框主图));
}

TEST_F(Win32WindowTest, PictureBoxesOutsideTheFrameShowPicturesTheyCanDecode) {
    const ByteBlock jpeg = make_jpeg({64, 48}, [](int, int) { return PixelColour{200, 10, 10}; });
    write_bytes(dir / "advert.jpg", view_of(jpeg));
    window->set_picture_from_file(Control::图片框广告, at("advert.jpg"));
    EXPECT_TRUE(window->has_picture(Control::图片框广告));
    // A file that cannot be read clears the box the same way.
    window->set_picture_from_file(Control::图片框广告, at("missing.jpg"));
    EXPECT_FALSE(window->has_picture(Control::图片框广告));
}

// The colour at the middle of the main picture as the frame holds it; 0 when it holds none.
std::uint32_t main_picture_colour(const GdiFrame& frame) {
    const FramePictures pictures = frame.pictures();
    // Takes the pixel at row height / 2, column width / 2. The 0 returned with no picture matches
    // neither kRed nor kGreen, so the waits below keep running.
    return pictures.main ? pictures.main->row(pictures.main->height / 2)[pictures.main->width / 2]
                         : 0;
}

// Runs the window's messages, and so its timers, until `done` or ten seconds have passed.
bool run_messages_until(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned subtraction stays correct if the tick count wraps. After 10 s the function
        // returns false, so a stuck test fails instead of hanging.
        if (GetTickCount() - start > 10000) {
            return false;
        }
        // Sleeps at most 50 ms or until a message, such as a timer's, arrives, then drains the
        // queue. done is therefore polled at least every 50 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

// Pixels are 0xAARRGGBB with full alpha, so red is FF in the R byte.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
const std::vector<PixelColour> kGifPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};

TEST_F(Win32WindowTest, AnimatedGifsPlayInTheFrameUntilAnotherPictureComes) {
    // Two frames, drawn with palette entries 0 (red) and 1 (green), as the colour checks below
    // confirm.
    const ByteBlock gif = make_gif(8, 8, kGifPalette, {{0, 5}, {1, 5}});
    write_bytes(dir / "animation.gif", view_of(gif));
    struct Source {
        const char* name;
        std::function<void()> show;
    };
    // The same checks run once for bytes handed over directly and once for a file holding the same
    // GIF.
    for (const Source& source :
         {Source{"bytes", [&] { window->set_picture(Control::图片框主图, view_of(gif)); }},
          Source{"file", [&] {
                     window->set_picture_from_file(Control::图片框主图, at("animation.gif"));
                 }}}) {
        SCOPED_TRACE(source.name);
        source.show();
        // The first frame is up at once; the second follows on the window's own timer.
        EXPECT_EQ(main_picture_colour(frame), kRed);
        EXPECT_TRUE(run_messages_until([&] { return main_picture_colour(frame) == kGreen; }));
        // Red appearing again after green shows the animation starts over.
        EXPECT_TRUE(run_messages_until([&] { return main_picture_colour(frame) == kRed; }))
            << "it does not loop";
    }

    // A single frame in palette entry 2, blue, which must stop the animation.
    const ByteBlock still = make_gif(8, 8, kGifPalette, {{2, 0}});
    window->set_picture(Control::图片框主图, view_of(still));
    const std::uint32_t blue = main_picture_colour(frame);
    EXPECT_EQ(blue, 0xFF0000FFu);
    // Several times as long as both frames of the animation before: it is over.
    const DWORD until = GetTickCount() + 400;
    // If the earlier animation's timer were still running, the colour would change during these
    // 400 ms.
    run_messages_until([&] { return GetTickCount() >= until; });
    EXPECT_EQ(main_picture_colour(frame), blue);
}

TEST_F(Win32WindowTest, TabMovesThroughTheControlsInTheTablesOrderAndThenTheFrame) {
    // Shown because GetNextDlgTabItem passes over controls that are not visible.
    window->show_and_paint();
    const auto name_of = [&](HWND handle) {
        for (const ControlSpec& row : control_table()) {
            // Among the frame controls only 画板1 is named. Any other handle is reported as "another
            // window" and fails the comparison.
            if ((!is_frame_control(row.name) || row.name == Control::画板1) &&
                window->control_handle(row.name) == handle) {
                return std::string(control_name(row.name));
            }
        }
        return std::string("another window");
    };
    // A hidden control (the inset's title outside picture-in-picture mode) is passed over.
    std::vector<Control> order;
    for (const Control control : tab_order()) {
        if (own_visible(control)) {
            order.push_back(control);
        }
    }
    ASSERT_FALSE(order.empty());
    // The frame comes last, after every visible control in tab_order.
    order.push_back(Control::画板1);
    std::vector<std::string> expected;
    std::vector<std::string> reached;
    HWND at = window->control_handle(order.front());
    // Starting from the first control, order.size() steps end with a wrap back to it. For order
    // [A, B, F]: i=1 expects B, i=2 expects F, and i=3 gives 3 % 3 = 0, which expects A.
    for (std::size_t i = 1; i <= order.size(); ++i) {
        expected.emplace_back(control_name(order[i % order.size()]));  // and round to the first
        at = GetNextDlgTabItem(window->handle(), at, FALSE);
        reached.push_back(name_of(at));
    }
    EXPECT_EQ(reached, expected);
}

TEST_F(Win32WindowTest, PictureBoxesStartWithTheTablesPictures) {
    for (const ControlSpec& row : control_table()) {
        // Only picture boxes whose row names a picture are checked.
        if (row.kind == ControlKind::picture_box && row.picture != nullptr) {
            SCOPED_TRACE(std::string(control_name(row.name)));
            EXPECT_TRUE(window->has_picture(row.name));
        }
    }
}

// What a skin engine does to the window: answers WM_CTLCOLORDLG with its own face colours and
// tells the window its theme changed.
LRESULT CALLBACK answer_with_other_face(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                        DWORD_PTR) {
    if (message == WM_CTLCOLORDLG) {
        SetBkColor(reinterpret_cast<HDC>(w), RGB(10, 20, 30));
        SetTextColor(reinterpret_cast<HDC>(w), RGB(200, 210, 220));
        // The stock black brush is the answer, with the colours set on the DC.
        return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
    }
    return DefSubclassProc(window, message, w, l);
}

TEST_F(Win32WindowTest, PaintsInTheFaceColoursItsAnswerToDialogColoursGives) {
    // Subclass id 1 puts the skin's answer in front of the window's own procedure until it is
    // removed at the end.
    ASSERT_TRUE(SetWindowSubclass(window->handle(), answer_with_other_face, 1, 0));
    // On a theme change the window asks for dialog colours again, and the frame's background
    // becomes the answered colour, 10,20,30.
    SendMessageW(window->handle(), WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(frame.background(), (Rgb{10, 20, 30}));

    struct Case {
        Control control;
        UINT message;
        COLORREF background;
        COLORREF text;
    };
    // One DC is used for every case, so each case's colours overwrite those left by the case
    // before.
    HDC dc = GetDC(window->handle());
    for (const Case& c : {
             // No colours of its own: the face's.
             Case{Control::选择夹1, WM_CTLCOLORSTATIC, RGB(10, 20, 30), RGB(200, 210, 220)},
             // Its own text colour on the face.
             Case{Control::标签1, WM_CTLCOLORSTATIC, RGB(10, 20, 30), RGB(0, 0, 0)},
             // Its own colours throughout.
             Case{Control::编辑框主标题, WM_CTLCOLOREDIT, RGB(255, 255, 255), RGB(0, 0, 0)},
         }) {
        SCOPED_TRACE(std::string(control_name(c.control)));
        // The WM_CTLCOLOR* message goes to the parent with the DC and the control's handle. The
        // window sets the colours on that DC, and they are read back from it below.
        SendMessageW(window->handle(), c.message, WPARAM(dc),
                     LPARAM(window->control_handle(c.control)));
        EXPECT_EQ(GetBkColor(dc), c.background);
        EXPECT_EQ(GetTextColor(dc), c.text);
    }
    ReleaseDC(window->handle(), dc);
    RemoveWindowSubclass(window->handle(), answer_with_other_face, 1);
}

// Files dropped from the desktop arrive as the shell hands them over: wide paths in a DROPFILES
// block, which the window frees.
HDROP drop_of(const std::vector<std::wstring>& paths) {
    std::wstring list;
    for (const std::wstring& path : paths) {
        list += path;
        list += L'\0';
    }
    // Each path ends in its own NUL, and one more NUL ends the list.
    list += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    // GHND is moveable, zero-initialised memory, so DROPFILES' pt and fNC fields start at zero.
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset from the start of the block to the first path, which follows the header
    // directly.
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(),
                list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

TEST_F(Win32WindowTest, DroppedFilesArriveInOrderWithTheirNames) {
    // Registered before sending, so the window accepts WM_DROPFILES.
    window->register_drop_target();
    const std::vector<std::wstring> paths = {L"C:\\图片\\猫.jpg", L"C:\\photos\\b.png"};
    SendMessageW(window->handle(), WM_DROPFILES, WPARAM(drop_of(paths)), 0);
    ASSERT_EQ(events.dropped.size(), 1u);
    // A single drop gives one event holding every path in the order dropped, with backslashes
    // turned into forward slashes, as the next line checks.
    EXPECT_EQ(events.dropped[0], (TextList{text_path(paths[0]), text_path(paths[1])}));
    EXPECT_EQ(events.dropped[0][0], Text("C:/图片/猫.jpg"));
}

}  // namespace
