// The skin engine on Windows, as the program meets it: the carried library written next to the
// program and hidden, loaded and bound by the attacher, restyling the real main window (its face
// colour, the frame's background, owner-drawn buttons painted in the skin), and the fatal error
// when the library there is not an engine. Each test runs in a process of its own (ctest), so a
// skin attached by one never reaches another.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/skin_attachment.h"
#include "assets/skins/built_in_skins.h"
#include "frame/windows/gdi_frame.h"
#include "platform/codepage.h"
#include "skin_engine/engine_file.h"
#include "skin_engine/skin_format.h"
#include "support/temp_program_dir.h"
#include "ui/windows/win32_window.h"

namespace {

constexpr int kNewsroomSkin = 20;

// The window's events, of which the tests look at clicks alone.
class Clicks final : public WindowEvents {
  public:
    void clicked(Control control) override { last = control; }
    void content_changed(Control) override {}
    void left_button_pressed(Control) override {}
    void files_dropped(const TextList&) override {}
    void picture_pasted(const ClipboardPicture&) override {}
    void save_as_requested() override {}
    void export_clip_requested() override {}

    std::optional<Control> last;
};

skin::Theme built_in_theme(int number) {
    const ByteView bytes = built_in_skin(number);
    return *skin::parse_skin({bytes.data(), bytes.size()}).theme;
}

Rgb rgb_of(skin::Rgba colour) {
    return {colour.r, colour.g, colour.b};
}

bool has_hidden_attribute(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

void paint_now(HWND window) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

class SkinEngine : public testing::Test {
  protected:
    void SetUp() override {
        window = Win32Window::make(frame, events);
        ASSERT_NE(window, nullptr);
    }

    TempProgramDir folder;
    GdiFrame frame{Rgb{240, 240, 240}};
    Clicks events;
    std::unique_ptr<Win32Window> window;
    SkinAttacher attacher;
};

// First in the file: a process that has loaded the engine would find it by its name.
TEST_F(SkinEngine, ALibraryThatIsNotTheEngineIsAFatalError) {
    std::ofstream(folder / "SkinH_EL.dll", std::ios::binary) << "MZ but nothing of a DLL";
    const Done attached = attacher.apply(folder.text(), kNewsroomSkin);
    ASSERT_FALSE(attached.ok());
    EXPECT_EQ(attached.failure().detail,
              Text("无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”"));
}

TEST_F(SkinEngine, TheFirstStartWritesTheLibraryHiddenAndLaterStartsKeepIt) {
    ASSERT_TRUE(attacher.apply(folder.text(), kNewsroomSkin).ok());
    const std::filesystem::path library = folder / "SkinH_EL.dll";
    EXPECT_EQ(std::filesystem::file_size(library), skin_engine::library_file().size());
    EXPECT_TRUE(has_hidden_attribute(library));

    // An entry of that name already there is used as it is, never rewritten.
    const auto written = std::filesystem::last_write_time(library);
    ensure_skin_library(folder.text());
    EXPECT_EQ(std::filesystem::last_write_time(library), written);
}

TEST_F(SkinEngine, TheWindowTakesTheSkinsFaceAndTheFrameItsBackground) {
    const skin::Theme theme = built_in_theme(kNewsroomSkin);
    ASSERT_TRUE(attacher.apply(folder.text(), kNewsroomSkin).ok());
    EXPECT_EQ(frame.background(), rgb_of(theme.colour(skin::Colour::window)));

    // A label without a colour of its own sits on the skin's face; an edit box keeps its white.
    HDC dc = GetDC(window->handle());
    SendMessageW(window->handle(), WM_CTLCOLORSTATIC, WPARAM(dc),
                 LPARAM(window->control_handle(Control::标签1)));
    const skin::Rgba face = theme.colour(skin::Colour::window);
    EXPECT_EQ(GetBkColor(dc), RGB(face.r, face.g, face.b));
    SendMessageW(window->handle(), WM_CTLCOLOREDIT, WPARAM(dc),
                 LPARAM(window->control_handle(Control::编辑框主标题)));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    ReleaseDC(window->handle(), dc);
}

TEST_F(SkinEngine, PushButtonsAreDrawnInTheSkin) {
    const skin::Theme theme = built_in_theme(kNewsroomSkin);
    ASSERT_TRUE(attacher.apply(folder.text(), kNewsroomSkin).ok());
    HWND button = window->control_handle(Control::按钮2);
    EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);

    window->show_and_paint();
    paint_now(window->handle());
    RECT rect{};
    GetClientRect(button, &rect);
    HDC dc = GetDC(button);
    // Left of the caption, halfway down: the skin's gradient, between its top and bottom colours.
    const COLORREF painted = GetPixel(dc, 6, rect.bottom / 2);
    ReleaseDC(button, dc);
    const skin::Rgba top = theme.colour(skin::Colour::button_top);
    const skin::Rgba bottom = theme.colour(skin::Colour::button_bottom);
    auto between = [](int value, int a, int b) {
        return value >= std::min(a, b) - 2 && value <= std::max(a, b) + 2;
    };
    EXPECT_TRUE(between(GetRValue(painted), top.r, bottom.r) &&
                between(GetGValue(painted), top.g, bottom.g) &&
                between(GetBValue(painted), top.b, bottom.b))
        << std::hex << painted;
}

TEST_F(SkinEngine, APressOnAnOwnerDrawnButtonStillClicks) {
    ASSERT_TRUE(attacher.apply(folder.text(), kNewsroomSkin).ok());
    SendMessageW(window->control_handle(Control::按钮下一张), BM_CLICK, 0, 0);
    EXPECT_EQ(events.last, Control::按钮下一张);
}

TEST_F(SkinEngine, ASkinTheEngineCannotReadChangesNothing) {
    // Loads the engine and hands it no skin: there is no skin number 0.
    ASSERT_TRUE(attacher.apply(folder.text(), 0).ok());
    const Result<SharedLibrary> engine = SharedLibrary::open(skin_library_path(folder.text()));
    ASSERT_TRUE(engine.ok()) << utf8_from_text(engine.failure().describe());
    using AttachFunction = int(const unsigned char*, int, const char*, int, int, int);
    auto* entry = engine->find_function<AttachFunction>(kSkinEntryName);
    ASSERT_NE(entry, nullptr);
    const unsigned char garbage[] = "not a skin at all";
    EXPECT_EQ(entry(garbage, int(sizeof garbage), "", 0, 0, 0), 0);
    EXPECT_EQ(entry(nullptr, 0, "", 0, 0, 0), 0);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(frame.background(), (Rgb{GetRValue(face), GetGValue(face), GetBValue(face)}));
    HWND button = window->control_handle(Control::按钮2);
    EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

}  // namespace
