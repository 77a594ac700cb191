// Start-up and shutdown of the real program: the skin library it writes and hides, the fatal
// error when that library is not one, what it loads before its window shows, closing the window,
// and the advert's chat button.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "app/addresses.h"
#include "e2e/program_under_test.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Starts the program, waits for its window, closes it and returns the exit status.
int start_and_close(const XSession& x, const TempProgramDir& directory) {
    ProgramUnderTest program(x, directory);
    program.start_offline_and_wait_for_main_window();
    program.close_main_window();
    const auto status = program.wait_for_exit(20s);
    return status.value_or(-1);
}

}  // namespace

TEST(StartUp, FirstStartWritesTheSkinLibraryHiddenAndLaterStartsLeaveIt) {
    XSession x;
    TempProgramDir directory;
    const fs::path library = directory.path() / "SkinH_EL.dll";

    EXPECT_EQ(start_and_close(x, directory), 0);
    ASSERT_TRUE(fs::exists(library));
    EXPECT_TRUE(listed_as_hidden(directory.path(), "SkinH_EL.dll"));
    EXPECT_EQ(content_of(library).substr(0, 4),
              "\x7f"
              "ELF");
    const auto written = fs::last_write_time(library);
    const std::string bytes = content_of(library);

    std::this_thread::sleep_for(20ms);  // a rewrite would show in the modification time
    fs::remove(directory.path() / "orvanel");
    EXPECT_EQ(start_and_close(x, directory), 0);
    EXPECT_EQ(fs::last_write_time(library), written);
    EXPECT_EQ(content_of(library), bytes);
}

TEST(StartUp, AUsersOwnVisibleCopyOfTheLibraryStaysVisibleAndUnchanged) {
    XSession x;
    std::string carried;
    {
        TempProgramDir first;
        ASSERT_EQ(start_and_close(x, first), 0);
        carried = content_of(first.path() / "SkinH_EL.dll");
    }
    TempProgramDir directory;
    const fs::path library = directory.path() / "SkinH_EL.dll";
    std::ofstream(library, std::ios::binary) << carried;
    const auto written = fs::last_write_time(library);

    EXPECT_EQ(start_and_close(x, directory), 0);
    EXPECT_FALSE(listed_as_hidden(directory.path(), "SkinH_EL.dll"));
    EXPECT_EQ(fs::last_write_time(library), written);
    EXPECT_EQ(content_of(library), carried);
}

TEST(StartUp, ALibraryFileThatIsNoLibraryEndsStartUpWithTheErrorBoxAndStatus255) {
    XSession x;
    TempProgramDir directory;
    std::ofstream(directory.path() / "SkinH_EL.dll") << "not a library at all";
    ProgramUnderTest program(x, directory);
    program.skip_update_check_today();
    program.start();

    const std::string box = program.desktop().find_window(utf8(u8"错误"), 30s);
    ASSERT_FALSE(box.empty()) << "no error box";
    EXPECT_FALSE(program.desktop().visible("Orvanel")) << "the main window showed";
    program.desktop().key_into(box, "Return");
    const auto status = program.wait_for_exit(20s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 255);
}

// FFmpeg's libraries and libheif pull in 136 more libraries, whose loading took about half of the
// time to the first paint; they are loaded when a clip or a HEIF picture is first made or read.
TEST(StartUp, TheWindowShowsWithoutTheClipOrHeifLibrariesLoaded) {
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    program.start_offline_and_wait_for_main_window();

    const std::string mapped =
        content_of(fs::path("/proc") / std::to_string(program.pid()) / "maps");
    ASSERT_NE(mapped.find("libQt6Widgets"), std::string::npos) << "not the program's map";
    for (const char* library : {"libavcodec", "libavformat", "libavfilter", "libheif"}) {
        EXPECT_EQ(mapped.find(library), std::string::npos) << library << " is loaded";
    }
}

TEST(Advert, OnlyALeftClickOnTheChatButtonOpensTheContactPage) {
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    program.start_offline_and_wait_for_main_window();

    const Geometry chat = window_rect_of(Control::图片框3);
    const Geometry advert = window_rect_of(Control::图片框广告);
    program.click_at(chat.x + chat.width / 2, chat.y + chat.height / 2, 3);
    program.click_at(advert.x + 40, advert.y + 40, 1);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(program.opened(), "");

    program.click(Control::图片框3);
    eventually([&] { return !program.opened().empty(); });
    EXPECT_EQ(program.opened(), std::string(contact_page_address) + "\n");
}
