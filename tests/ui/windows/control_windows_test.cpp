// The Windows program's controls under Wine as a user sees them: the one-line caption editors
// show their text whole in the table's boxes although the heavy face's line is taller than the
// boxes, and every way in (typing, Return, pasting, the program's own writes) keeps it to one
// line, with Tab leaving the editor as it leaves a single-line EDIT; the tab control's headers
// wear the system's message font.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "frame/frame_layout.h"
#include "platform/windows/wide_text.h"
#include "support/row_name.h"
#include "support/windows/recorded_events.h"
#include "ui/windows/global_memory.h"
#include "ui/windows/win32_window.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 32-bit picture GDI draws into, white to start with.
class Canvas {
  public:
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width, height};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    bool ready() const { return dc_ != nullptr && bitmap_ != nullptr; }

    // The first and last rows with anything but white between columns `left` and `right`
    // (excluded) and rows `top` and `bottom` (excluded); nothing when there is none.
    std::optional<std::pair<int, int>> inked_rows(int left, int top, int right, int bottom) const {
        GdiFlush();
        std::optional<std::pair<int, int>> rows;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const std::uint32_t pixel =
                    static_cast<const std::uint32_t*>(bits_)[y * width_ + x];
                if ((pixel & 0xFFFFFF) != 0xFFFFFF) {
                    rows = std::pair{rows ? rows->first : y, y};
                    break;
                }
            }
        }
        return rows;
    }

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    void* bits_ = nullptr;
};

class ControlWindows : public testing::Test {
  protected:
    void SetUp() override {
        window = Win32Window::make(frame, events);
        ASSERT_NE(window, nullptr);
    }

    HWND editor(Control control) const { return window->control_handle(control); }

    // A key pressed and let go on a control, through the program's message loop.
    void press(HWND control, WPARAM key) const {
        for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
            MSG sent{control, message, key, 1, 0, {}};
            window->dispatch(sent);
        }
        MSG queued{};
        while (PeekMessageW(&queued, nullptr, 0, 0, PM_REMOVE)) {
            window->dispatch(queued);
        }
    }

    // Puts text on the clipboard as another program would.
    void offer_text(std::wstring_view text) const {
        ASSERT_TRUE(OpenClipboard(window->handle()));
        EmptyClipboard();
        std::wstring with_end(text);
        with_end.push_back(L'\0');
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(with_end.data());
        OwnedGlobal memory = global_copy_of(ByteView(bytes, with_end.size() * sizeof(wchar_t)));
        const bool placed = SetClipboardData(CF_UNICODETEXT, memory.get()) != nullptr;
        if (placed) {
            static_cast<void>(memory.release());
        }
        CloseClipboard();
        ASSERT_TRUE(placed);
    }

    GdiFrame frame{Rgb{240, 240, 240}};
    RecordedEvents events;
    std::unique_ptr<Win32Window> window;
};

struct ShownRow {
    const char* name;
    Control control;
    const char* text;  // GB18030
    friend void PrintTo(const ShownRow& row, std::ostream* out) { *out << row.name; }
};

class CaptionShown : public ControlWindows, public testing::WithParamInterface<ShownRow> {};

// The rows of ink the editor shows inside its border are as many as the same text drawn in the
// same font with room to spare: nothing of a glyph is cut off at the top or the bottom.
TEST_P(CaptionShown, ShowsEveryRowOfItsGlyphsInsideItsBorder) {
    const ShownRow& row = GetParam();
    HWND edit = editor(row.control);
    window->set_content(row.control, row.text);
    const std::wstring text = wide_from_text(row.text);

    RECT outer{};
    GetWindowRect(edit, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    ASSERT_EQ(width, window_rect_of(row.control).width);
    ASSERT_EQ(height, window_rect_of(row.control).height);
    Canvas shown(width, height);
    ASSERT_TRUE(shown.ready());
    SendMessageW(edit, WM_PRINT, WPARAM(shown.dc()), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    // Inside the one-pixel border, and clear of the caret's column at either end.
    const auto in_editor = shown.inked_rows(3, 1, width - 3, height - 1);
    ASSERT_TRUE(in_editor);

    const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    Canvas roomy(4 * width, 4 * height);
    ASSERT_TRUE(roomy.ready());
    const HGDIOBJ previous = SelectObject(roomy.dc(), font);
    SetTextColor(roomy.dc(), RGB(0, 0, 0));
    SetBkColor(roomy.dc(), kWhite);
    ASSERT_TRUE(TextOutW(roomy.dc(), width, height, text.c_str(), int(text.size())));
    SelectObject(roomy.dc(), previous);
    const auto drawn = roomy.inked_rows(0, 0, roomy.width(), roomy.height());
    ASSERT_TRUE(drawn);

    EXPECT_EQ(in_editor->second - in_editor->first, drawn->second - drawn->first)
        << "ink on rows " << in_editor->first << " to " << in_editor->second << " of " << height;
}

INSTANTIATE_TEST_SUITE_P(
    TheTablesBoxes, CaptionShown,
    testing::Values(ShownRow{"Headline", Control::编辑框主标题, "猫咪当选年度人物gjpqy"},
                    ShownRow{"InsetTitle", Control::编辑框图中图标题, "阿三进城Ag"},
                    ShownRow{"Month", Control::编辑框月, "2"},
                    ShownRow{"Day", Control::编辑框日, "30"},
                    ShownRow{"Weekday", Control::编辑框星期, "五"}),
    RowName());

enum class Way { paste_message, ctrl_v, shift_insert };

struct PasteRow {
    const char* name;
    Way way;
    const wchar_t* clipboard;
    const char* content;  // GB18030
    friend void PrintTo(const PasteRow& row, std::ostream* out) { *out << row.name; }
};

class CaptionPaste : public ControlWindows, public testing::WithParamInterface<PasteRow> {};

// Pasted lines read back as one, their breaks as spaces (as the Linux editor shows them), and
// the paste is undone as a whole.
TEST_P(CaptionPaste, KeepsPastedLinesOnOneLine) {
    const PasteRow& row = GetParam();
    HWND edit = editor(Control::编辑框主标题);
    window->set_content(Control::编辑框主标题, "头条：");
    SendMessageW(edit, EM_SETSEL, 3, 3);
    offer_text(row.clipboard);
    switch (row.way) {
        case Way::paste_message:
            SendMessageW(edit, WM_PASTE, 0, 0);
            break;
        case Way::ctrl_v:
            SendMessageW(edit, WM_CHAR, 0x16, 0);
            break;
        case Way::shift_insert: {
            BYTE keys[256]{};
            ASSERT_TRUE(GetKeyboardState(keys));
            keys[VK_SHIFT] = 0x80;
            ASSERT_TRUE(SetKeyboardState(keys));
            SendMessageW(edit, WM_KEYDOWN, VK_INSERT, 0);
            keys[VK_SHIFT] = 0;
            ASSERT_TRUE(SetKeyboardState(keys));
            break;
        }
    }
    EXPECT_EQ(window->content(Control::编辑框主标题), Text(row.content));
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 1);
    SendMessageW(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(window->content(Control::编辑框主标题), Text("头条："));
}

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, CaptionPaste,
    testing::Values(
        PasteRow{"CrLf", Way::paste_message, L"第一行\r\n第二行", "头条：第一行 第二行"},
        PasteRow{"Lf", Way::paste_message, L"a\nb", "头条：a b"},
        PasteRow{"Cr", Way::paste_message, L"a\rb", "头条：a b"},
        PasteRow{"EmptyLines", Way::paste_message, L"a\r\n\r\nb\r\n", "头条：a  b "},
        PasteRow{"OneLine", Way::paste_message, L"猫咪", "头条：猫咪"},
        PasteRow{"CtrlV", Way::ctrl_v, L"第一行\r\n第二行", "头条：第一行 第二行"},
        PasteRow{"ShiftInsert", Way::shift_insert, L"第一行\r\n第二行", "头条：第一行 第二行"}),
    RowName());

// The tab control's row names no font: its headers wear the one Windows' own dialogs show.
TEST_F(ControlWindows, TabHeadersWearTheSystemsMessageFont) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    auto* font = reinterpret_cast<HFONT>(
        SendMessageW(window->control_handle(Control::选择夹1), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font, GetStockObject(SYSTEM_FONT));
    LOGFONTW logical{};
    ASSERT_NE(GetObjectW(font, sizeof logical, &logical), 0);
    EXPECT_EQ(std::wstring(logical.lfFaceName), std::wstring(metrics.lfMessageFont.lfFaceName));
    EXPECT_EQ(logical.lfHeight, metrics.lfMessageFont.lfHeight);
}

// Return, Ctrl+Return and Tab type nothing into a one-line editor.
TEST_F(ControlWindows, TypesNoLineBreakOrTab) {
    HWND edit = editor(Control::编辑框主标题);
    for (const wchar_t typed : {L'猫', L'\r', L'\n', L'\t', L'咪'}) {
        SendMessageW(edit, WM_CHAR, typed, 1);
    }
    EXPECT_EQ(window->content(Control::编辑框主标题), Text("猫咪"));
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(ControlWindows, CtrlASelectsTheWholeText) {
    HWND edit = editor(Control::编辑框主标题);
    window->set_content(Control::编辑框主标题, "猫咪当选");
    SendMessageW(edit, EM_SETSEL, 1, 1);
    SendMessageW(edit, WM_CHAR, 0x01, 0);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
}

// What the program writes goes on one line too: a second line would lie out of sight.
TEST_F(ControlWindows, ProgramsWritesStayOnOneLine) {
    window->set_content(Control::编辑框主标题, "第一行\r\n第二行");
    EXPECT_EQ(window->content(Control::编辑框主标题), Text("第一行 第二行"));
    EXPECT_EQ(SendMessageW(editor(Control::编辑框主标题), EM_GETLINECOUNT, 0, 0), 1);
}

struct KeyRow {
    const char* name;
    Control control;
    WPARAM key;
    bool kept;  // by the editor, rather than left to the dialog manager
    friend void PrintTo(const KeyRow& row, std::ostream* out) { *out << row.name; }
};

class DialogKeys : public ControlWindows, public testing::WithParamInterface<KeyRow> {};

// What an editor answers the dialog manager for a key: Tab moves on to the next control from
// every editor, as in the Linux program; Return is the multi-line editor's for its lines, and
// does nothing in a one-line one, as in a single-line EDIT.
TEST_P(DialogKeys, GoToTheEditorOnlyWhereItTypesThem) {
    const KeyRow& row = GetParam();
    HWND edit = editor(row.control);
    MSG pressed{edit, WM_KEYDOWN, row.key, 1, 0, {}};
    const LRESULT code = SendMessageW(edit, WM_GETDLGCODE, row.key, LPARAM(&pressed));
    EXPECT_EQ((code & (DLGC_WANTALLKEYS | DLGC_WANTTAB)) != 0, row.kept);
    EXPECT_NE(code & DLGC_WANTCHARS, 0);
}

INSTANTIATE_TEST_SUITE_P(
    TabAndReturn, DialogKeys,
    testing::Values(KeyRow{"TabInTheHeadline", Control::编辑框主标题, VK_TAB, false},
                    KeyRow{"ReturnInTheHeadline", Control::编辑框主标题, VK_RETURN, false},
                    KeyRow{"TabInTheScrollingTitle", Control::编辑框滚动标题, VK_TAB, false},
                    KeyRow{"ReturnInTheScrollingTitle", Control::编辑框滚动标题, VK_RETURN, true}),
    RowName());

// Return pressed through the program's message loop: a line break in the multi-line editor,
// nothing in a one-line one.
TEST_F(ControlWindows, ReturnBreaksTheLineOnlyInTheMultiLineEditor) {
    window->set_content(Control::编辑框主标题, "猫咪");
    press(editor(Control::编辑框主标题), VK_RETURN);
    EXPECT_EQ(window->content(Control::编辑框主标题), Text("猫咪"));
    press(editor(Control::编辑框滚动标题), VK_RETURN);
    EXPECT_EQ(window->content(Control::编辑框滚动标题), Text("\r\n"));
}

}  // namespace
