// "保存" on Windows under Wine: the frame GDI composes, written as the 24-bit BMP Linux writes
// (779,454 bytes for 600 × 433) into 保存图片 under the time's name, a second save in the same
// second beside it, the viewer asked to open the file; a blocked folder told and nothing opened.

#include "library/windows/gdi_frame_save.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/scripted_desktop.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace {

constexpr Rgb kBackground{240, 240, 240};
const std::string kSaveFolder = utf8(u8"保存图片");
const DateTime kNow = DateTime::from_parts(2026, 12, 13, 9, 30, 5);

// The file's name in the save folder, as the file system spells it.
std::string saved_name(const TempProgramDir& dir, int copy) {
    const Text path = saved_frame_path(dir.text(), kNow, copy);
    return utf8_from_text(path.substr(path.rfind('/') + 1));
}

TEST(WindowsSave, WritesTheFrameAsABmpUnderTheTimesNameAndOpensIt) {
    const TempProgramDir dir;
    ScriptedDesktop desktop;
    save_gdi_frame_and_show(FrameCaptions(), {}, kBackground, desktop, dir.text(), kNow);
    save_gdi_frame_and_show(FrameCaptions(), {}, kBackground, desktop, dir.text(), kNow);

    EXPECT_EQ(names_in(dir / kSaveFolder),
              (std::vector<std::string>{saved_name(dir, 2), saved_name(dir, 1)}));
    const ByteBlock bmp = read_bytes(dir / (kSaveFolder + "/" + saved_name(dir, 1)));
    ASSERT_EQ(bmp.size(), 779454u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // Rows run bottom first as blue, green, red: the bottom-left corner has no caption on it.
    EXPECT_EQ(bmp[54], kBackground.blue);
    EXPECT_EQ(bmp[56], kBackground.red);
    EXPECT_EQ(read_bytes(dir / (kSaveFolder + "/" + saved_name(dir, 2))), bmp);

    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.boxes[0].text, kSavedMessage);
    EXPECT_EQ(desktop.opened, (std::vector<Text>{saved_frame_path(dir.text(), kNow, 1),
                                                 saved_frame_path(dir.text(), kNow, 2)}));
}

TEST(WindowsSave, AFileInTheFoldersPlaceIsToldAndNothingOpens) {
    const TempProgramDir dir;
    write_bytes(dir / kSaveFolder, "not a folder");
    ScriptedDesktop desktop;
    save_gdi_frame_and_show(FrameCaptions(), {}, kBackground, desktop, dir.text(), kNow);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].caption, kSaveFailedCaption);
    EXPECT_NE(desktop.boxes[0].text.find(saved_frame_path(dir.text(), kNow, 1)), Text::npos);
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_EQ(content_of(dir / kSaveFolder), "not a folder");
}

}  // namespace
