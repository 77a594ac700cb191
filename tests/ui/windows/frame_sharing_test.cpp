// The frame leaving the Windows window under Wine as it leaves the Linux one: Ctrl+C anywhere
// (an edit box with selected text copies the text), Ctrl+V by what the clipboard holds, Ctrl+S
// pressing "保存" as a click does, Ctrl+Shift+S and Ctrl+E asking for their files; a click giving
// the frame the keyboard with a ring around it, never on it; and the data a drag offers.

#include <gtest/gtest.h>

#include <ole2.h>
#include <shlobj.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frame/alt_text.h"
#include "frame/frame_layout.h"
#include "pictures/pixel_encoding.h"
#include "pictures/windows/picture_pixels.h"
#include "platform/codepage.h"
#include "platform/windows/wide_text.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"
#include "support/windows/clipboard_reading.h"
#include "support/windows/recorded_events.h"
#include "ui/windows/clipboard_blocks.h"
#include "ui/windows/frame_drag.h"
#include "ui/windows/global_memory.h"
#include "ui/windows/system_clipboard.h"
#include "ui/windows/win32_window.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kBackground = 0x000000;

std::optional<Pixels> frame_pixels(ByteView file) {
    return decode_picture_pixels(file, {kFrameWidth, kFrameHeight}, kBackground);
}

// The real window, shown, with a headline of its own, and "earlier" on the clipboard.
class FrameSharing : public testing::Test {
  protected:
    void SetUp() override {
        window = Win32Window::make(frame, events);
        ASSERT_NE(window, nullptr);
        window->set_caption(Control::透明标签主标题, "分享测试");
        window->show_and_paint();
        offer(L"earlier", {});
    }
    void TearDown() override { release_keys(); }

    HWND handle_of(Control control) const { return window->control_handle(control); }

    // Replaces what the clipboard holds: text, when not empty, and a PNG's bytes, when any.
    void offer(std::wstring_view text, const ByteBlock& png) {
        ASSERT_TRUE(OpenClipboard(window->handle()));
        EmptyClipboard();
        if (!text.empty()) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
            ByteBlock block(bytes, bytes + text.size() * sizeof(wchar_t));
            block.insert(block.end(), {0, 0});
            ASSERT_NE(SetClipboardData(CF_UNICODETEXT, global_copy_of(view_of(block)).release()),
                      nullptr);
        }
        if (!png.empty()) {
            ASSERT_NE(
                SetClipboardData(png_clipboard_format(), global_copy_of(view_of(png)).release()),
                nullptr);
        }
        CloseClipboard();
    }

    // A key pressed with the focus on `target`, through the window's own message handling, as
    // the program's message loop hands it on, with the characters the key makes.
    void press(HWND target, UINT key, bool control, bool shift = false) {
        SetFocus(target);
        hold_keys(control, shift);
        MSG down{target, WM_KEYDOWN, key, 1, 0, {}};
        window->dispatch(down);
        pump_messages();
        release_keys();
    }

    void pump_messages() {
        MSG queued{};
        while (PeekMessageW(&queued, nullptr, 0, 0, PM_REMOVE)) {
            window->dispatch(queued);
        }
    }

    static void hold_keys(bool control, bool shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = keys[VK_LCONTROL] = control ? 0x80 : 0;
        keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    static void release_keys() { hold_keys(false, false); }

    Pixels composed() const {
        std::optional<Pixels> pixels =
            gdi_compose_frame(frame.captions(), frame.pictures(), frame.background());
        return std::move(*pixels);
    }

    // The frame's window where the window's client area has it.
    RECT frame_rect() const {
        RECT rect{};
        GetWindowRect(handle_of(Control::画板1), &rect);
        MapWindowPoints(HWND_DESKTOP, window->handle(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    GdiFrame frame{Rgb{240, 240, 240}};
    RecordedEvents events;
    std::unique_ptr<Win32Window> window;
};

std::wstring edit_text(HWND edit) {
    std::wstring text(std::size_t(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(edit, text.data(), int(text.size()))));
    return text;
}

struct FocusCase {
    const char* name;
    Control focus;
    friend void PrintTo(const FocusCase& row, std::ostream* out) { *out << row.name; }
};

class CtrlCWithNothingSelected : public FrameSharing,
                                 public testing::WithParamInterface<FocusCase> {};

TEST_P(CtrlCWithNothingSelected, PutsTheFramesExactPixelsOnTheClipboardAsPngAndBitmap) {
    press(handle_of(GetParam().focus), 'C', true);

    const std::optional<ByteBlock> png = clipboard_block(png_clipboard_format());
    ASSERT_TRUE(png) << "no PNG on the clipboard";
    const std::optional<Pixels> from_png = frame_pixels(view_of(*png));
    ASSERT_TRUE(from_png);
    EXPECT_TRUE(same_pixels(*from_png, composed()));
    const std::optional<ByteBlock> dib = clipboard_block(CF_DIB);
    ASSERT_TRUE(dib);
    const std::optional<ByteBlock> bmp = bmp_file_of_dib(view_of(*dib));
    ASSERT_TRUE(bmp);
    const std::optional<Pixels> from_dib = frame_pixels(view_of(*bmp));
    ASSERT_TRUE(from_dib);
    EXPECT_TRUE(same_pixels(*from_dib, composed()));
    EXPECT_TRUE(events.events.empty());
}

INSTANTIATE_TEST_SUITE_P(FrameSharing, CtrlCWithNothingSelected,
                         testing::Values(FocusCase{"Window", Control::main_window},
                                         FocusCase{"Frame", Control::画板1},
                                         FocusCase{"Button", Control::按钮现在},
                                         FocusCase{"LineEditBox", Control::编辑框主标题},
                                         FocusCase{"MultiLineEditBox", Control::编辑框滚动标题}),
                         RowName());

// On a screen of 150 % the frame is shown larger, but what leaves the window is still the frame
// itself, 600 × 433, pixel for pixel.
TEST_F(FrameSharing, OnAScreenOfAnotherDensityCtrlCStillCopiesTheFramesOwnPixels) {
    RECT suggested{};
    GetWindowRect(window->handle(), &suggested);
    SendMessageW(window->handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    ASSERT_EQ(window->dpi_scale(), DpiScale(144));
    press(handle_of(Control::画板1), 'C', true);

    const std::optional<ByteBlock> png = clipboard_block(png_clipboard_format());
    ASSERT_TRUE(png) << "no PNG on the clipboard";
    ASSERT_GE(png->size(), 24u);
    const auto big_endian = [&](std::size_t at) {
        return int((*png)[at]) << 24 | int((*png)[at + 1]) << 16 | int((*png)[at + 2]) << 8 |
               int((*png)[at + 3]);
    };
    EXPECT_EQ(big_endian(16), kFrameWidth);  // the header's width and height
    EXPECT_EQ(big_endian(20), kFrameHeight);
    const std::optional<Pixels> from_png = frame_pixels(view_of(*png));
    ASSERT_TRUE(from_png);
    EXPECT_TRUE(same_pixels(*from_png, composed()));
}

TEST_F(FrameSharing, CtrlCInAnEditBoxWithASelectionCopiesTheSelectedText) {
    HWND headline = handle_of(Control::编辑框主标题);
    window->set_content(Control::编辑框主标题, "分享测试");
    SetFocus(headline);
    SendMessageW(headline, EM_SETSEL, 0, 2);
    press(headline, 'C', true);

    const std::optional<ByteBlock> text = clipboard_block(CF_UNICODETEXT);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(text->data())), L"分享");
    EXPECT_FALSE(clipboard_block(png_clipboard_format()));
}

// What Ctrl+V in an edit box does, by what the clipboard holds at the moment of the key.
enum class EditorPaste { picture_into_frame, text_into_edit_box, nothing };

struct ClipboardCase {
    const char* name;
    const wchar_t* text;
    bool picture;
    Control edit_box;
    EditorPaste expected;
    friend void PrintTo(const ClipboardCase& row, std::ostream* out) { *out << row.name; }
};

class CtrlVInAnEditBoxWith : public FrameSharing,
                             public testing::WithParamInterface<ClipboardCase> {};

TEST_P(CtrlVInAnEditBoxWith, PastesTextThereAndAPictureWithoutTextIntoTheFrame) {
    const ByteBlock png = encode_pixels(composed().view(), PictureEncoding::png);
    offer(GetParam().text, GetParam().picture ? png : ByteBlock());
    HWND edit = handle_of(GetParam().edit_box);
    const std::wstring before = edit_text(edit);

    press(edit, 'V', true);

    if (GetParam().expected == EditorPaste::picture_into_frame) {
        ASSERT_EQ(events.pasted.size(), 1u);
        EXPECT_EQ(events.pasted[0].picture, png);
    } else {
        EXPECT_TRUE(events.pasted.empty());
    }
    if (GetParam().expected == EditorPaste::text_into_edit_box) {
        EXPECT_NE(edit_text(edit).find(L"typed"), std::wstring::npos);
    } else {
        EXPECT_EQ(edit_text(edit), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FrameSharing, CtrlVInAnEditBoxWith,
    testing::Values(
        ClipboardCase{"Text", L"typed", false, Control::编辑框主标题,
                      EditorPaste::text_into_edit_box},
        ClipboardCase{"PictureOnly", L"", true, Control::编辑框月, EditorPaste::picture_into_frame},
        ClipboardCase{"PictureOnlyInAMultiLineEditBox", L"", true, Control::编辑框滚动标题,
                      EditorPaste::picture_into_frame},
        ClipboardCase{"BothPastesTheText", L"typed", true, Control::编辑框主标题,
                      EditorPaste::text_into_edit_box},
        ClipboardCase{"Nothing", L"", false, Control::编辑框主标题, EditorPaste::nothing}),
    RowName());

TEST_F(FrameSharing, CtrlVOnTheFramePastesTheClipboardsPicture) {
    const ByteBlock png = encode_pixels(composed().view(), PictureEncoding::png);
    offer(L"typed", png);
    press(handle_of(Control::画板1), 'V', true);
    ASSERT_EQ(events.pasted.size(), 1u);
    EXPECT_EQ(events.pasted[0].picture, png);
}

TEST_F(FrameSharing, CtrlSInAnEditBoxPressesSaveAsAClickDoes) {
    press(handle_of(Control::编辑框主标题), 'S', true);
    EXPECT_EQ(events.events, std::vector<std::string>{"clicked 按钮2"});
}

TEST_F(FrameSharing, CtrlSDoesNothingWhileSaveIsDisabled) {
    window->set_enabled(Control::按钮2, false);
    press(handle_of(Control::按钮现在), 'S', true);
    EXPECT_TRUE(events.events.empty());
}

TEST_F(FrameSharing, CtrlShiftSAndCtrlEAskForTheirFiles) {
    press(handle_of(Control::编辑框滚动标题), 'S', true, true);
    press(handle_of(Control::编辑框主标题), 'E', true);
    EXPECT_EQ(events.events,
              (std::vector<std::string>{"save as main_window", "export main_window"}));
}

TEST_F(FrameSharing, AClickGivesTheFrameTheKeyboardMarkedByARingAroundItNeverOnIt) {
    HWND frame_window = handle_of(Control::画板1);
    EXPECT_FALSE(IsWindowVisible(window->focus_ring()));
    SendMessageW(frame_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    SendMessageW(frame_window, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));

    EXPECT_EQ(GetFocus(), frame_window);
    ASSERT_TRUE(IsWindowVisible(window->focus_ring()));
    RECT ring{};
    GetWindowRect(window->focus_ring(), &ring);
    MapWindowPoints(HWND_DESKTOP, window->handle(), reinterpret_cast<POINT*>(&ring), 2);
    const RECT around = frame_rect();
    EXPECT_EQ(ring.left, around.left - 2);
    EXPECT_EQ(ring.top, around.top - 2);
    EXPECT_EQ(ring.right, around.right + 2);
    EXPECT_EQ(ring.bottom, around.bottom + 2);
    // The ring's shape, in its own coordinates, leaves the frame's pixels out.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(window->focus_ring(), shape), ERROR);
    HRGN frame_area = CreateRectRgn(2, 2, 2 + kFrameWidth, 2 + kSurfaceHeight);
    HRGN overlap = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(overlap, shape, frame_area, RGN_AND), NULLREGION);
    EXPECT_TRUE(PtInRegion(shape, 0, 0));
    EXPECT_TRUE(PtInRegion(shape, 3 + kFrameWidth, 3 + kSurfaceHeight));
    DeleteObject(overlap);
    DeleteObject(frame_area);
    DeleteObject(shape);
    // A stop of Tab too, after the controls (tests/ui/windows/accessibility_test.cpp).
    EXPECT_NE(GetWindowLongW(frame_window, GWL_STYLE) & WS_TABSTOP, 0);

    window->show_page(2);
    EXPECT_FALSE(IsWindowVisible(window->focus_ring()));
    window->show_page(1);
    SetFocus(frame_window);
    EXPECT_TRUE(IsWindowVisible(window->focus_ring()));

    SetFocus(handle_of(Control::编辑框主标题));
    EXPECT_FALSE(IsWindowVisible(window->focus_ring()));
}

TEST_F(FrameSharing, TheFrameGetsTheKeyboardBackWhenTheWindowIsActiveAgain) {
    HWND frame_window = handle_of(Control::画板1);
    SendMessageW(frame_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    SendMessageW(frame_window, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    // As when a box comes up over the window and goes again.
    SendMessageW(window->handle(), WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(nullptr);
    SendMessageW(window->handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), frame_window);
    EXPECT_TRUE(IsWindowVisible(window->focus_ring()));
}

// OLE on the test's thread, as the program has it on its GUI thread for dragging.
class OleOn {
  public:
    OleOn() : result_(OleInitialize(nullptr)) {}
    ~OleOn() {
        if (SUCCEEDED(result_)) {
            OleUninitialize();
        }
    }
    OleOn(const OleOn&) = delete;
    OleOn& operator=(const OleOn&) = delete;
    bool on() const { return SUCCEEDED(result_); }

  private:
    HRESULT result_;
};

// A file list as Windows posts it to a window that takes files when a drag is dropped there.
WPARAM dropped_files(const Text& path) {
    return WPARAM(global_copy_of(view_of(drop_list_of({path}))).release());
}

TEST_F(FrameSharing, TheFramesOwnDragDroppedOnTheWindowIsNoImportAndOtherDropsStillAre) {
    const OleOn ole;
    ASSERT_TRUE(ole.on());
    window->register_drop_target();
    pump_messages();
    HWND frame_window = handle_of(Control::画板1);
    // Windows posts the drop of a drag to a window that takes files while the drag runs: it
    // is in the queue before the drag has ended.
    ASSERT_TRUE(PostMessageW(window->handle(), WM_DROPFILES, dropped_files("C:/own.png"), 0));
    // Pressed and moved past the drag distance: the drag starts, and with no button held
    // down it is dropped at once.
    SendMessageW(frame_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    SendMessageW(frame_window, WM_MOUSEMOVE, MK_LBUTTON,
                 MAKELPARAM(100 + 2 * GetSystemMetrics(SM_CXDRAG), 100));
    pump_messages();
    EXPECT_TRUE(events.dropped.empty());

    ASSERT_TRUE(PostMessageW(window->handle(), WM_DROPFILES, dropped_files("C:/other.png"), 0));
    pump_messages();
    EXPECT_EQ(events.dropped, std::vector<TextList>{TextList{"C:/other.png"}});
}

// The data of a drag, with the drag files' folder in a folder of the test's own.
class FrameDragData : public testing::Test {
  protected:
    FrameDragData() {
        FrameCaptions captions;
        captions.set_caption(Control::透明标签主标题, "拖出测试");
        frame = gdi_compose_frame(captions, {}, kFace);
        description = frame_alt_text(captions);
        data = make_frame_drag_data(std::move(*gdi_compose_frame(captions, {}, kFace)), description,
                                    [this](ByteView png) -> std::optional<Text> {
                                        ++files_written;
                                        write_bytes(dir / utf8(u8"拖出的画面.png"), png);
                                        return dir.text() + "/拖出的画面.png";
                                    });
    }

    static constexpr Rgb kFace{240, 240, 240};

    std::optional<ByteBlock> get(UINT format, DWORD media = TYMED_HGLOBAL) {
        FORMATETC wanted{CLIPFORMAT(format), nullptr, DVASPECT_CONTENT, -1, media};
        STGMEDIUM medium{};
        if (data->GetData(&wanted, &medium) != S_OK) {
            return std::nullopt;
        }
        std::optional<ByteBlock> bytes = bytes_of_global(medium.hGlobal);
        ReleaseStgMedium(&medium);
        return bytes;
    }

    TempProgramDir dir;
    std::optional<Pixels> frame;
    std::string description;
    Microsoft::WRL::ComPtr<IDataObject> data;
    int files_written = 0;
};

TEST_F(FrameDragData, OffersThePngTheBitmapAndAFileInThatOrder) {
    Microsoft::WRL::ComPtr<IEnumFORMATETC> formats;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    std::vector<UINT> offered;
    FORMATETC format{};
    while (formats->Next(1, &format, nullptr) == S_OK) {
        offered.push_back(format.cfFormat);
        EXPECT_EQ(format.tymed, DWORD(TYMED_HGLOBAL));
    }
    EXPECT_EQ(offered, (std::vector<UINT>{png_clipboard_format(), CF_DIB, CF_HDROP}));
    FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&text), DV_E_FORMATETC);
    EXPECT_FALSE(get(png_clipboard_format(), TYMED_ISTREAM));
}

TEST_F(FrameDragData, EachFormatIsTheFramesExactPixels) {
    const std::optional<ByteBlock> png = get(png_clipboard_format());
    ASSERT_TRUE(png);
    const std::optional<Pixels> from_png = frame_pixels(view_of(*png));
    ASSERT_TRUE(from_png);
    EXPECT_TRUE(same_pixels(*from_png, *frame));

    const std::optional<ByteBlock> dib = get(CF_DIB);
    ASSERT_TRUE(dib);
    const std::optional<ByteBlock> bmp = bmp_file_of_dib(view_of(*dib));
    ASSERT_TRUE(bmp);
    const std::optional<Pixels> from_dib = frame_pixels(view_of(*bmp));
    ASSERT_TRUE(from_dib);
    EXPECT_TRUE(same_pixels(*from_dib, *frame));
}

// The PNG's own "Description" text (iTXt: keyword, no compression, no language), before its
// pixels; what the fields hold and that readers take them is for pictures/picture_description.
TEST_F(FrameDragData, ThePngCarriesTheFramesDescription) {
    ASSERT_NE(description.find(utf8(u8"拖出测试")), std::string::npos);
    const std::optional<ByteBlock> png = get(png_clipboard_format());
    ASSERT_TRUE(png);
    const std::string bytes(png->begin(), png->end());
    const std::size_t text = bytes.find(std::string("iTXtDescription\0\0\0\0\0", 20) + description);
    EXPECT_NE(text, std::string::npos);
    EXPECT_LT(text, bytes.find("IDAT"));
}

TEST_F(FrameDragData, WritesItsFileOnlyWhenAReceiverAsksAndThenOnce) {
    EXPECT_EQ(files_written, 0);
    EXPECT_TRUE(names_in(dir.path()).empty());
    const std::optional<ByteBlock> first = get(CF_HDROP);
    const std::optional<ByteBlock> second = get(CF_HDROP);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(files_written, 1);
    const TextList files = files_of_drop_list(view_of(*first));
    ASSERT_EQ(files, TextList{dir.text() + "/拖出的画面.png"});
    EXPECT_EQ(files_of_drop_list(view_of(*second)), files);
    const std::optional<Pixels> from_file =
        frame_pixels(view_of(read_bytes(dir / utf8(u8"拖出的画面.png"))));
    ASSERT_TRUE(from_file);
    EXPECT_TRUE(same_pixels(*from_file, *frame));
}

}  // namespace
