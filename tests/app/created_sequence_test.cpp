// The created handler's steps on the real window: the skin first, then the window on screen,
// the update check, the drop target and the overlay; a skin library that cannot be bound stops
// start-up before the window shows, with the fatal error's exact text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/fatal_error.h"
#include "app/skin_attachment.h"
#include "support/app_fixture.h"

namespace fs = std::filesystem;

TEST(CreatedSequence, ASkinLibraryThatCannotBeBoundStopsStartUpBeforeTheWindowShows) {
    AppFixture f;
    f.decline_update_check_today();
    std::ofstream(f.directory.path() / "SkinH_EL.dll") << "not a library";

    const auto fatal = f.application.created();

    ASSERT_TRUE(fatal.has_value());
    EXPECT_EQ(*fatal, "无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”");
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_FALSE(f.window->acceptDrops());
    EXPECT_EQ(f.window->caption(Control::透明标签月日), "3月25日");  // still the design text
    EXPECT_TRUE(f.desktop.boxes.empty());
}

TEST(CreatedSequence, SkinsShowsChecksRegistersTheDropTargetAndFillsTheOverlay) {
    AppFixture f;
    f.decline_update_check_today();
    EXPECT_FALSE(f.window->acceptDrops());

    EXPECT_EQ(f.application.created(), std::nullopt);

    EXPECT_TRUE(fs::exists(f.directory.path() / "SkinH_EL.dll"));
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_TRUE(f.window->acceptDrops());
    EXPECT_EQ(f.window->caption(Control::透明标签月日), "2月30日");
    EXPECT_EQ(f.window->caption(Control::透明标签星期), "星期五");
    EXPECT_TRUE(f.desktop.boxes.empty());
}

TEST(FatalError, TheBoxTextWrapsTheMessageExactly) {
    struct Case {
        const char* message;
        const char* text;
    };
    const Case cases[] = {
        {"载入启动窗口失败", "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"},
        {"无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”",
         "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_"
         "AttachRes”\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fatal_error_text(c.message), c.text);
        ScriptedDesktop desktop;
        show_fatal_error(desktop, c.message);
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].caption, "错误");
        EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::error);
        EXPECT_EQ(desktop.boxes[0].buttons, MessageButtons::ok);
    }
}
