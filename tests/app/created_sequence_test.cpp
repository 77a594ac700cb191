// The created handler's steps on the real window: the skin first, then the window on screen,
// the update check, the drop target and the overlay; a skin library that cannot be bound stops
// start-up before the window shows, with the fatal error's exact text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/fatal_error.h"
#include "app/skin_attachment.h"
#include "platform/codepage.h"
#include "platform/qt_text.h"
#include "support/app_fixture.h"
#include "support/captured_log.h"

namespace fs = std::filesystem;

TEST(CreatedSequence, ASkinLibraryThatCannotBeBoundStopsStartUpBeforeTheWindowShows) {
    AppFixture f;
    f.decline_update_check_today();
    std::ofstream(f.directory.path() / "SkinH_EL.dll") << "not a library";

    const Done started = f.application.created();

    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.failure().detail,
              "无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”");
    EXPECT_EQ(started.failure().kind, FailureKind::library_missing);
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_FALSE(f.window->acceptDrops());
    EXPECT_EQ(f.window->caption(Control::透明标签月日), "3月25日");  // still the design text
    EXPECT_TRUE(f.desktop.boxes.empty());
}

TEST(CreatedSequence, TheLogSaysWhyStartUpStopped) {
    AppFixture f;
    f.decline_update_check_today();
    std::ofstream(f.directory.path() / "SkinH_EL.dll") << "not a library";
    const CapturedLog log(LogCategory::app);

    ASSERT_FALSE(f.application.created().ok());

    EXPECT_EQ(log.lines()
                  .filter(qstring_from_text(
                      "无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”"))
                  .size(),
              1)
        << log.lines().join(u'\n').toStdString();
}

TEST(CreatedSequence, SkinsShowsChecksRegistersTheDropTargetAndFillsTheOverlay) {
    AppFixture f;
    f.decline_update_check_today();
    EXPECT_FALSE(f.window->acceptDrops());

    const Done started = f.application.created();
    ASSERT_TRUE(started.ok()) << utf8_from_text(started.failure().detail);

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
