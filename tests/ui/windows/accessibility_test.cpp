// The real window under Wine as a screen reader reads it through oleacc (each control's name and
// role, the frame's description following its captions) and as the keyboard alone drives it
// (Tab and Shift+Tab through the table's order and the frame, Enter and Space on buttons and the
// check box, the frame's menu from Shift+F10 and the menu key).

#include <gtest/gtest.h>

#include <oleacc.h>
#include <wrl/client.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "frame/accessible_names.h"
#include "frame/alt_text.h"
#include "frame/frame_layout.h"
#include "platform/codepage.h"
#include "platform/windows/wide_text.h"
#include "support/row_name.h"
#include "support/windows/recorded_events.h"
#include "ui/windows/accessible_annotations.h"
#include "ui/windows/win32_window.h"

using Microsoft::WRL::ComPtr;

namespace {

// A string oleacc gave, freed with it.
class OwnedBstr {
  public:
    // value_ starts null, so text() returns an empty string when oleacc fails or never fills it,
    // and SysFreeString on null does nothing.
    OwnedBstr() = default;
    ~OwnedBstr() { SysFreeString(value_); }
    // Copies are deleted so that each string is freed exactly once.
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    BSTR* put() { return &value_; }
    std::wstring text() const { return value_ != nullptr ? std::wstring(value_) : L""; }

  private:
    BSTR value_ = nullptr;
};

// Both overloads bring oleacc's wide strings and the table's Text to UTF-8, so EXPECT_EQ compares
// like with like and prints readable values on failure.
std::string utf8_of(const std::wstring& wide) {
    return utf8_from_text(text_from_wide(wide));
}

std::string utf8_of(const Text& text) {
    return utf8_from_text(text);
}

// The real window, shown, with what it does once idle after the first paint (its one timer, which
// tells screen readers of it) taken.
class Accessibility : public testing::Test {
  protected:
    // Makes the window over frame and events, shows and paints it, then waits for its first timer
    // before draining the queue. Every test therefore starts from an idle window, and a failed
    // ASSERT here stops the test before its body runs.
    void SetUp() override {
        window = Win32Window::make(frame, events);
        ASSERT_NE(window, nullptr);
        window->show_and_paint();
        ASSERT_TRUE(take_first_timer());
        pump_messages();
    }
    // Releases Shift even when a test failed between hold_shift(true) and hold_shift(false).
    // Otherwise the thread's keyboard state would still show Shift held in the next test.
    void TearDown() override { hold_shift(false); }

    HWND handle_of(Control control) const { return window->control_handle(control); }

    // Dispatches every queued message through the window for up to 10000 ms, returning true on the
    // first WM_TIMER addressed to the main window. Between rounds it waits at most 50 ms or until
    // input arrives. Messages before the timer are handled, not dropped.
    bool take_first_timer() {
        const ULONGLONG give_up = GetTickCount64() + 10000;
        while (GetTickCount64() < give_up) {
            MSG queued{};
            while (PeekMessageW(&queued, nullptr, 0, 0, PM_REMOVE)) {
                window->dispatch(queued);
                if (queued.message == WM_TIMER &&
                    queued.hwnd == window->control_handle(Control::main_window)) {
                    return true;
                }
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        return false;
    }

    // Drains the queue without waiting and returns as soon as it is empty.
    void pump_messages() {
        MSG queued{};
        while (PeekMessageW(&queued, nullptr, 0, 0, PM_REMOVE)) {
            window->dispatch(queued);
        }
    }

    // A key pressed and let go on the window with the focus, as the program's loop hands it on.
    void press(UINT key, bool shift = false) {
        // The key messages are built and dispatched directly rather than going through the system
        // input queue. That is why Shift must be written into the keyboard state for the handlers
        // to read. F10 goes as WM_SYSKEYDOWN/WM_SYSKEYUP, as Windows sends it.
        hold_shift(shift);
        const bool system = key == VK_F10;
        MSG down{GetFocus(), UINT(system ? WM_SYSKEYDOWN : WM_KEYDOWN), key, 1, 0, {}};
        window->dispatch(down);
        // The key-up lParam sets the previous-state and transition bits with a repeat count of 1,
        // as a real release has them.
        MSG up{GetFocus(), UINT(system ? WM_SYSKEYUP : WM_KEYUP), key, LPARAM(0xC0000001), 0, {}};
        window->dispatch(up);
        // Handles whatever the key's handling posted before Shift is released.
        pump_messages();
        hold_shift(false);
    }

    static void hold_shift(bool shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // Both VK_SHIFT and VK_LSHIFT get the high bit, which marks a key as down, or are cleared.
        keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    // Uses EXPECT rather than ASSERT, so a failure is recorded and a null pointer is returned,
    // which every caller checks before use.
    ComPtr<IAccessible> accessible(HWND handle) const {
        ComPtr<IAccessible> object;
        EXPECT_EQ(AccessibleObjectFromWindow(handle, DWORD(OBJID_CLIENT),
                                             IID_PPV_ARGS(object.GetAddressOf())),
                  S_OK);
        return object;
    }

    // VT_I4 with CHILDID_SELF asks about the window's object itself rather than one of its
    // children.
    static VARIANT self() {
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = CHILDID_SELF;
        return child;
    }

    std::wstring name_of(HWND handle) const {
        OwnedBstr name;
        if (ComPtr<IAccessible> object = accessible(handle)) {
            object->get_accName(self(), name.put());
        }
        return name.text();
    }

    // Returns -1 when there is no object, when the call fails, or when the role is not an integer.
    long role_of(HWND handle) const {
        VARIANT role{};
        ComPtr<IAccessible> object = accessible(handle);
        if (object == nullptr || object->get_accRole(self(), &role) != S_OK || role.vt != VT_I4) {
            return -1;
        }
        return role.lVal;
    }

    std::wstring description_of(HWND handle) const {
        OwnedBstr description;
        if (ComPtr<IAccessible> object = accessible(handle)) {
            object->get_accDescription(self(), description.put());
        }
        return description.text();
    }

    // The frame the window draws into, filled with Rgb{240, 240, 240}. events records what the
    // window reports, such as "clicked <name>".
    GdiFrame frame{Rgb{240, 240, 240}};
    RecordedEvents events;
    std::unique_ptr<Win32Window> window;
};

// What this oleacc gives beyond window texts, asked of windows the test makes itself: Wine 8's
// gives every window the role of a client area and keeps no annotations (SetHwndPropStr and
// SetHwndProp refuse with E_NOTIMPL), so an editor's name, a picture's role and the frame's
// description reach a screen reader on Windows only.
bool standard_roles_known() {
    // A throwaway push button, never shown, whose role from oleacc reveals whether standard roles
    // are known. Returns true only for ROLE_SYSTEM_PUSHBUTTON.
    HWND button = CreateWindowExW(0, L"BUTTON", L"x", BS_PUSHBUTTON, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ComPtr<IAccessible> object;
    VARIANT role{};
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    const bool known = button != nullptr &&
                       AccessibleObjectFromWindow(button, DWORD(OBJID_CLIENT),
                                                  IID_PPV_ARGS(object.GetAddressOf())) == S_OK &&
                       object->get_accRole(child, &role) == S_OK && role.vt == VT_I4 &&
                       role.lVal == ROLE_SYSTEM_PUSHBUTTON;
    // The accessible object is released before its window is destroyed.
    object.Reset();
    if (button != nullptr) {
        DestroyWindow(button);
    }
    return known;
}

// Probes once per call whether a name annotation on a scratch static window succeeds. Returns
// false when the window, the annotations object or set_name fails.
bool annotations_kept() {
    HWND scratch = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    const std::unique_ptr<AccessibleAnnotations> annotations = AccessibleAnnotations::make();
    const bool kept =
        scratch != nullptr && annotations != nullptr && annotations->set_name(scratch, L"x");
    if (scratch != nullptr) {
        DestroyWindow(scratch);
    }
    return kept;
}

constexpr const char* kNotOnWine = "this oleacc keeps no annotations (Wine 8's refuses them)";

// Where a screen reader gets each part from: the window's own text and class, or the window's
// annotation.
enum class From { window, annotation };

struct Named {
    const char* name;
    Control control;
    const char* accessible_name;  // GB18030, as the sources are compiled
    From name_from;
    long role;
    From role_from;
    friend void PrintTo(const Named& row, std::ostream* out) { *out << row.name; }
};

class ControlSpeaks : public Accessibility, public testing::WithParamInterface<Named> {};

// A row whose name comes from an annotation is skipped where annotations are refused. The role is
// checked only where it can be read: annotation roles need annotations, window roles need standard
// roles. Otherwise the row passes on its name alone.
TEST_P(ControlSpeaks, ItsNameAndRole) {
    const Named& row = GetParam();
    const bool annotated = annotations_kept();
    if (row.name_from == From::annotation && !annotated) {
        GTEST_SKIP() << kNotOnWine;
    }
    HWND handle = handle_of(row.control);
    // Text reads the GB18030 literal, and both sides are compared as UTF-8.
    EXPECT_EQ(utf8_of(name_of(handle)), utf8_of(Text(row.accessible_name)));
    const bool role_readable =
        row.role_from == From::annotation ? annotated : standard_roles_known();
    if (role_readable) {
        EXPECT_EQ(role_of(handle), row.role);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Accessibility, ControlSpeaks, testing::Values(
    Named{"MonthEditorByTheUnitBesideIt", Control::编辑框月, "月", From::annotation, ROLE_SYSTEM_TEXT, From::window},
    Named{"DayEditorByTheUnitBesideIt", Control::编辑框日, "日", From::annotation, ROLE_SYSTEM_TEXT, From::window},
    Named{"WeekdayEditorByTheWordBeforeIt", Control::编辑框星期, "星期", From::annotation, ROLE_SYSTEM_TEXT, From::window},
    Named{"HeadlineEditorByItsLabelWithoutTheColon", Control::编辑框主标题, "主标题", From::annotation, ROLE_SYSTEM_TEXT, From::window},
    Named{"TickerEditorByItsLabelWithoutTheColon", Control::编辑框滚动标题, "滚动标题", From::annotation, ROLE_SYSTEM_TEXT, From::window},
    Named{"InsetTitleEditorByItsLabelWithoutTheColon", Control::编辑框图中图标题, "图中图标题", From::annotation, ROLE_SYSTEM_TEXT, From::window},
    Named{"HelpText", Control::编辑框1, "软件说明", From::annotation, ROLE_SYSTEM_TEXT, From::window},
    Named{"NowButtonByItsCaption", Control::按钮现在, "设定为当前时间", From::window, ROLE_SYSTEM_PUSHBUTTON, From::window},
    Named{"PreviousButtonByItsCaption", Control::按钮上一张, "上一张", From::window, ROLE_SYSTEM_PUSHBUTTON, From::window},
    Named{"NextButtonByItsCaption", Control::按钮下一张, "下一张", From::window, ROLE_SYSTEM_PUSHBUTTON, From::window},
    Named{"SaveButtonByItsCaption", Control::按钮2, "保存", From::window, ROLE_SYSTEM_PUSHBUTTON, From::window},
    Named{"CheckBoxByItsCaption", Control::选择框图中图, "图中图模式", From::window, ROLE_SYSTEM_CHECKBUTTON, From::window},
    Named{"LabelByItsText", Control::标签2, "日期时间：", From::window, ROLE_SYSTEM_STATICTEXT, From::window},
    Named{"AdvertPicture", Control::图片框广告, "广告", From::window, ROLE_SYSTEM_GRAPHIC, From::annotation},
    Named{"ChatButtonPicture", Control::图片框3, "在线咨询", From::window, ROLE_SYSTEM_GRAPHIC, From::annotation},
    Named{"Frame", Control::画板1, "新闻画面", From::window, ROLE_SYSTEM_GRAPHIC, From::annotation}),
    RowName());
// clang-format on

TEST_F(Accessibility, TheFramesDescriptionIsItsAltTextAndFollowsEveryChange) {
    // The description must equal the alt text for the current captions, both at start and after a
    // caption change. After the change it must contain the labelled caption "主标题：键盘也能做新闻".
    // Messages are pumped before reading, so anything the change posted has been handled.
    if (!annotations_kept()) {
        GTEST_SKIP() << kNotOnWine;
    }
    HWND frame_window = handle_of(Control::画板1);
    EXPECT_EQ(utf8_of(description_of(frame_window)), frame_alt_text(frame.captions()));

    window->set_caption(Control::透明标签主标题, "键盘也能做新闻");
    pump_messages();
    const std::string described = utf8_of(description_of(frame_window));
    EXPECT_EQ(described, frame_alt_text(frame.captions()));
    EXPECT_NE(described.find(utf8_of(Text("主标题：键盘也能做新闻"))), std::string::npos);
}

// As on Linux: not the window itself, which shows no focus and takes no typing.
TEST_F(Accessibility, TheFirstControlTabReachesHasTheKeyboardAtStart) {
    // SetUp leaves the focus where the first control of tab_order() is.
    EXPECT_EQ(GetFocus(), handle_of(tab_order().front()));
}

// The expected order is the visible controls of tab_order() followed by the frame. For example,
// with visible controls A and B and frame F, the order is [A,B,F]. Tab three times from A must
// give [A,B,F,A], and Shift+Tab three times from there must give [A,F,B,A], its reverse.
TEST_F(Accessibility, TabAndShiftTabGoThroughTheTablesOrderAndTheFrame) {
    // A hidden control (the inset's title outside picture-in-picture mode) is passed over.
    std::vector<std::string> order;
    for (const Control control : tab_order()) {
        if (IsWindowVisible(handle_of(control))) {
            order.emplace_back(control_name(control));
        }
    }
    order.emplace_back(control_name(Control::画板1));
    // Frame controls other than 画板1 are not matched. A focus that matches no control reads as
    // "another window", which fails the comparison visibly.
    const auto focused = [&] {
        for (const ControlSpec& row : control_table()) {
            if (GetFocus() == handle_of(row.name) &&
                (!is_frame_control(row.name) || row.name == Control::画板1)) {
                return std::string(control_name(row.name));
            }
        }
        return std::string("another window");
    };
    SetFocus(handle_of(tab_order().front()));

    std::vector<std::string> forward{focused()};
    for (std::size_t i = 0; i < order.size(); ++i) {
        press(VK_TAB);
        forward.push_back(focused());
    }
    std::vector<std::string> backward{focused()};
    for (std::size_t i = 0; i < order.size(); ++i) {
        press(VK_TAB, true);
        backward.push_back(focused());
    }

    std::vector<std::string> expected = order;
    expected.push_back(order.front());  // and round to the first
    EXPECT_EQ(forward, expected);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(backward, expected);
}

// Presses Tab at most tab_order().size() times from the month editor, stopping once the frame has
// focus. The test asserts that the frame was reached before checking that the focus ring is
// visible.
TEST_F(Accessibility, TheFrameWithTheKeyboardShowsItsRing) {
    SetFocus(handle_of(Control::编辑框月));
    for (std::size_t i = 0; i < tab_order().size() && GetFocus() != handle_of(Control::画板1);
         ++i) {
        press(VK_TAB);
    }
    ASSERT_EQ(GetFocus(), handle_of(Control::画板1));
    EXPECT_TRUE(IsWindowVisible(window->focus_ring()));
}

struct Pressed {
    const char* name;
    Control control;
    UINT key;
    friend void PrintTo(const Pressed& row, std::ostream* out) { *out << row.name; }
};

class KeyOnAControl : public Accessibility, public testing::WithParamInterface<Pressed> {};

// Enter or Space on a focused control must record exactly one event, "clicked " followed by the
// control's name.
TEST_P(KeyOnAControl, PressesItAsAClickDoes) {
    const Pressed& row = GetParam();
    SetFocus(handle_of(row.control));
    press(row.key);
    EXPECT_EQ(events.events,
              std::vector<std::string>{"clicked " + std::string(control_name(row.control))});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Accessibility, KeyOnAControl, testing::Values(
    Pressed{"EnterOnSave", Control::按钮2, VK_RETURN},
    Pressed{"SpaceOnSave", Control::按钮2, VK_SPACE},
    Pressed{"EnterOnNow", Control::按钮现在, VK_RETURN},
    Pressed{"EnterOnNext", Control::按钮下一张, VK_RETURN},
    Pressed{"SpaceOnPrevious", Control::按钮上一张, VK_SPACE},
    Pressed{"SpaceOnTheCheckBox", Control::选择框图中图, VK_SPACE},
    Pressed{"EnterOnTheCheckBox", Control::选择框图中图, VK_RETURN}),
    RowName());
// clang-format on

TEST_F(Accessibility, SpaceTogglesTheCheckBoxOnAndOff) {
    // The box starts unchecked: the first Space must check it and the second must clear it.
    SetFocus(handle_of(Control::选择框图中图));
    press(VK_SPACE);
    EXPECT_TRUE(window->checked(Control::选择框图中图));
    press(VK_SPACE);
    EXPECT_FALSE(window->checked(Control::选择框图中图));
}

// Enter in the headline editor must record no event at all, so no button is pressed by default.
TEST_F(Accessibility, EnterInAnEditorPressesNoButton) {
    SetFocus(handle_of(Control::编辑框主标题));
    press(VK_RETURN);
    EXPECT_EQ(events.events, std::vector<std::string>{});
}

// Where the menu that opened while a key was handled lay; it is closed at once.
std::optional<RECT> menu_seen;

// Runs from a thread timer while the menu's modal loop is running. It finds the visible popup menu
// window of class #32768, records its rectangle in the global, since a timer callback has no
// context, and ends the menu so the key's handling can return.
void CALLBACK close_the_menu(HWND, UINT, UINT_PTR, DWORD) {
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (popup != nullptr && IsWindowVisible(popup)) {
        RECT rect{};
        GetWindowRect(popup, &rect);
        menu_seen = rect;
        EndMenu();
    }
}

struct MenuKey {
    const char* name;
    UINT key;
    bool shift;
    friend void PrintTo(const MenuKey& row, std::ostream* out) { *out << row.name; }
};

class OnTheFrame : public Accessibility, public testing::WithParamInterface<MenuKey> {};

TEST_P(OnTheFrame, TheKeyOpensItsMenuAtTheFrameNotTheMouse) {
    HWND frame_window = handle_of(Control::画板1);
    // With the cursor at 0,0, a menu placed at the mouse would miss the frame's corner.
    SetCursorPos(0, 0);
    SetFocus(frame_window);
    menu_seen.reset();
    // A 20 ms thread timer is set before the key, because opening the menu blocks inside press
    // until close_the_menu ends it. It is killed afterwards so it never fires in a later test.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, close_the_menu);
    ASSERT_NE(timer, 0u);
    press(GetParam().key, GetParam().shift);
    KillTimer(nullptr, timer);

    ASSERT_TRUE(menu_seen.has_value()) << "no menu opened";
    RECT at{};
    GetWindowRect(frame_window, &at);
    // The menu's top-left corner must match the frame window's, and opening it must record no
    // event.
    EXPECT_EQ(menu_seen->left, at.left);
    EXPECT_EQ(menu_seen->top, at.top);
    EXPECT_EQ(events.events, std::vector<std::string>{});
}

// Shift+F10 is sent as a system key with Shift held; the menu key is sent without Shift.
INSTANTIATE_TEST_SUITE_P(Accessibility, OnTheFrame,
                         testing::Values(MenuKey{"ShiftF10", VK_F10, true},
                                         MenuKey{"MenuKey", VK_APPS, false}),
                         RowName());

}  // namespace
