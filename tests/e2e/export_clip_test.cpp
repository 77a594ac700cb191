// A news clip exported from the real program: the frame's context menu, the save dialog typed
// into, the progress window while it is made, and an MP4 that plays.

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <thread>

#include "e2e/program_under_test.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string probed(const fs::path& file) {
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0",
                              "-show_entries", "stream=codec_name,width,nb_read_frames", "-of",
                              "default=noprint_wrappers=1", QString::fromStdString(file)});
    EXPECT_TRUE(ffprobe.waitForFinished(60000));
    return ffprobe.readAllStandardOutput().toStdString();
}

}  // namespace

TEST(ExportClip, TheFramesMenuWritesAPlayableMp4WhileAProgressWindowShows) {
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    program.start_offline_and_wait_for_main_window();
    const XDesktop& desktop = program.desktop();
    const fs::path clip = directory.path() / "news.mp4";

    // The menu opens under the pointer and takes the keyboard; its last entry is the export.
    program.click_at(15 + 300, 30 + 150, 3);
    std::this_thread::sleep_for(500ms);
    desktop.xdotool({"key", "Up"});
    desktop.xdotool({"key", "Return"});

    // Names are matched as patterns: anchored, so the progress window's does not match too.
    const std::string title = utf8(u8"^导出动态新闻$");
    const std::string dialog = desktop.find_window(title, 30s);
    ASSERT_FALSE(dialog.empty()) << "no save dialog";
    // The name field has the focus with the proposed name selected: typing replaces it.
    desktop.key_into(dialog, "ctrl+a");
    program.type(clip.string());
    std::this_thread::sleep_for(300ms);
    desktop.key_into(dialog, "Return");
    // A completion list may take the first Return.
    if (!eventually([&] { return !desktop.visible(title); }, 3000ms)) {
        desktop.key_into(dialog, "Return");
    }

    const std::string progress_title = utf8(u8"^正在导出动态新闻$");
    EXPECT_FALSE(desktop.find_window(progress_title, 30s).empty()) << "no progress window";
    ASSERT_TRUE(eventually([&] { return fs::exists(clip); }, 120000ms)) << "no clip written";
    EXPECT_TRUE(eventually([&] { return !desktop.visible(progress_title); }));
    const std::string facts = probed(clip);
    EXPECT_NE(facts.find("codec_name=h264"), std::string::npos) << facts;
    EXPECT_NE(facts.find("width=600"), std::string::npos) << facts;
    // Nothing but the clip beside it: no temporary file left.
    for (const auto& entry : fs::directory_iterator(directory.path())) {
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    }
}
