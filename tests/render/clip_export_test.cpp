// "导出动态新闻…" over a scripted desktop: the file asked for and its kind, the progress window
// for the whole encoding, and a cancelled or failed export leaving nothing but, for a failure, a
// message naming the file.

#include "render/clip_export.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "render/render_frame.h"
#include "support/app_fixture.h"
#include "support/row_name.h"
#include "support/scripted_desktop.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

// A fixed moment, so the proposed file name, built from the date and time, is known in advance.
const DateTime kNow = DateTime::from_parts(2026, 12, 12, 9, 30, 5);

// A frame holding only a ticker, on a fixed background colour; value() takes the rendering to
// succeed.
std::unique_ptr<FrameModel> short_news() {
    FrameRequest request;
    request.ticker = "快讯";
    return render_frame(request, Rgb{236, 233, 216}, kNow).value();
}

// typed is the name as entered in the save dialog and kind the index of the selected file kind.
// written and format are what clip_export_target must make of them.
struct TargetCase {
    const char* name;
    const char* typed;
    std::size_t kind;
    const char* written;
    ClipFormat format;
    friend void PrintTo(const TargetCase& row, std::ostream* out) { *out << row.name; }
};

class ClipExportName : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ClipExportName, TheNamesExtensionWinsOverTheSelectedKind) {
    const TargetCase& row = GetParam();
    const ClipExportTarget target = clip_export_target({row.typed, row.kind});
    EXPECT_EQ(target.path, Text(row.written));
    EXPECT_EQ(target.format, row.format);
}

// A name without an extension gets the kind's extension (index 1 gives gif here). A clip extension
// in any case is kept and overrides the kind. A still picture's extension such as .png is no clip
// format, so the kind's extension is added after it. An index past the kinds falls back to mp4.
INSTANTIATE_TEST_SUITE_P(Names, ClipExportName,
                         ::testing::Values(TargetCase{"NoExtensionTakesTheKind", "/t/news", 1,
                                                      "/t/news.gif", ClipFormat::gif},
                                           TargetCase{"ExtensionInAnyCase", "/t/news.WEBP", 0,
                                                      "/t/news.WEBP", ClipFormat::webp},
                                           TargetCase{"AStillsExtensionGetsTheKinds", "/t/news.png",
                                                      0, "/t/news.png.mp4", ClipFormat::mp4},
                                           TargetCase{"AKindOutOfRangeIsMp4", "/t/news", 7,
                                                      "/t/news.mp4", ClipFormat::mp4}),
                         RowName());

// One save dialog offers three kinds with mp4 first and proposes the date-time name ending .mp4.
// Kind 0 turns the typed "news" into news.mp4. The progress window must report a positive total,
// reach it, and end closed. The folder must then hold only news.mp4, so nothing temporary is left.
TEST(ClipExport, AsksForAFileWithMp4FirstAndShowsProgressToTheEnd) {
    TempProgramDir directory;
    ScriptedDesktop desktop({}, WhenScriptEnds::fail);
    desktop.chosen_files.push_back({text_of(directory / "news"), 0});
    export_clip_chosen(*short_news(), desktop, kNow);

    ASSERT_EQ(desktop.save_dialogs.size(), 1u);
    EXPECT_EQ(desktop.save_dialogs[0].title, Text(kExportClipTitle));
    EXPECT_EQ(desktop.save_dialogs[0].proposed_name, date_time_to_text(kNow) + ".mp4");
    ASSERT_EQ(desktop.save_dialogs[0].kinds.size(), 3u);
    EXPECT_STREQ(desktop.save_dialogs[0].kinds[0].extension, "mp4");
    ASSERT_EQ(desktop.progress_windows.size(), 1u);
    const ScriptedDesktop::ProgressCall& progress = desktop.progress_windows[0];
    EXPECT_GT(progress.total, 0);
    EXPECT_EQ(progress.done, progress.total);
    EXPECT_FALSE(progress.open);
    EXPECT_EQ(names_in(directory.path()), std::vector<std::string>{"news.mp4"});
}

// Cancelling when progress reaches 3 leaves done at 3. No message box follows, since a cancel is
// not reported as a failure, and no file, whole or partial, remains.
TEST(ClipExport, CancelledInTheProgressWindowLeavesNothingAndSaysNothing) {
    TempProgramDir directory;
    ScriptedDesktop desktop({}, WhenScriptEnds::fail);
    desktop.chosen_files.push_back({text_of(directory / "news.gif"), 0});
    desktop.cancel_at = 3;
    export_clip_chosen(*short_news(), desktop, kNow);
    EXPECT_EQ(desktop.progress_windows.at(0).done, 3);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_TRUE(names_in(directory.path()).empty());
}

// The folder "gone" does not exist, so the write fails. Exactly one error box with the
// export-failed caption appears, and its text contains the full file path. The missing folder is
// not created.
TEST(ClipExport, AFailureNamesTheFileAndItsReason) {
    TempProgramDir directory;
    ScriptedDesktop desktop;
    const fs::path file = directory / "gone" / "news.webp";
    desktop.chosen_files.push_back({text_of(file), 0});
    export_clip_chosen(*short_news(), desktop, kNow);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].caption, Text(kExportFailedCaption));
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::error);
    EXPECT_NE(desktop.boxes[0].text.find(text_of(file)), Text::npos);
    EXPECT_TRUE(names_in(directory.path()).empty());
}

// No file is scripted as chosen, so the dialog ends without a choice and the export stops before
// any progress window opens.
TEST(ClipExport, ADialogClosedWithoutAChoiceDoesNothing) {
    ScriptedDesktop desktop({}, WhenScriptEnds::fail);
    export_clip_chosen(*short_news(), desktop, kNow);
    EXPECT_EQ(desktop.save_dialogs.size(), 1u);
    EXPECT_TRUE(desktop.progress_windows.empty());
}

}  // namespace
