// "保存" on Windows under Wine: the frame GDI composes, written as the 24-bit BMP Linux writes
// (779,454 bytes for 600 × 433) into 保存图片 under the time's name, a second save in the same
// second beside it, the viewer asked to open the file; a blocked folder told and nothing opened.
// "另存为…": the dialog's offer, the frame's own pixels in the kind chosen, read back by our own
// decoders, and a file that cannot be written told as "保存" tells it.

#include "library/windows/gdi_frame_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/alt_text.h"
#include "frame/frame_layout.h"
#include "library/save_as_choice.h"
#include "pictures/windows/picture_pixels.h"
#include "platform/codepage.h"
#include "support/row_name.h"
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

// A frame with a headline of its own, so a blank frame would not pass for it.
FrameCaptions captions_with_headline() {
    FrameCaptions captions;
    captions.set_caption(Control::透明标签主标题, "另存为测试");
    return captions;
}

struct SaveAsCase {
    const char* name;
    std::size_t kind;  // selected in the dialog
    const char* chosen;
    const char* written;
    int largest_difference;
    double mean_difference;
    friend void PrintTo(const SaveAsCase& row, std::ostream* out) { *out << row.name; }
};

class WindowsSaveAs : public testing::TestWithParam<SaveAsCase> {};

TEST_P(WindowsSaveAs, WritesTheFramesPixelsInTheKindChosen) {
    const TempProgramDir dir;
    ScriptedDesktop desktop;
    desktop.chosen_files.push_back({dir.text() + "/" + GetParam().chosen, GetParam().kind});
    const FrameCaptions captions = captions_with_headline();

    save_gdi_frame_as_chosen(captions, {}, kBackground, desktop, kNow);

    ASSERT_EQ(desktop.save_dialogs.size(), 1u);
    EXPECT_EQ(desktop.save_dialogs[0].title, "另存为");
    EXPECT_EQ(desktop.save_dialogs[0].proposed_name, "2026年12月13日9时30分5秒.png");
    ASSERT_EQ(desktop.save_dialogs[0].kinds.size(), 3u);
    EXPECT_STREQ(desktop.save_dialogs[0].kinds[0].extension, "png");
    EXPECT_STREQ(desktop.save_dialogs[0].kinds[1].extension, "jpg");
    EXPECT_STREQ(desktop.save_dialogs[0].kinds[2].extension, "webp");
    // Written under a temporary name and renamed: nothing else is left beside it.
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{GetParam().written});
    const std::optional<Pixels> frame = gdi_compose_frame(captions, {}, kBackground);
    const ByteBlock file = read_bytes(dir / GetParam().written);
    // The frame's description is in the file (its fields are pictures/picture_description's).
    EXPECT_NE(std::string(file.begin(), file.end()).find(frame_alt_text(captions)),
              std::string::npos);
    const std::optional<Pixels> decoded =
        decode_picture_pixels(view_of(file), {kFrameWidth, kFrameHeight}, 0);
    ASSERT_TRUE(frame && decoded);
    int largest = 0;
    double total = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            for (const int shift : {0, 8, 16}) {
                const int step = std::abs(int((decoded->row(y)[x] >> shift) & 0xFF) -
                                          int((frame->row(y)[x] >> shift) & 0xFF));
                largest = std::max(largest, step);
                total += step;
            }
        }
    }
    EXPECT_LE(largest, GetParam().largest_difference);
    EXPECT_LE(total / (3.0 * kFrameWidth * kFrameHeight), GetParam().mean_difference);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_TRUE(desktop.opened.empty());
}

INSTANTIATE_TEST_SUITE_P(WindowsSave, WindowsSaveAs,
                         testing::Values(SaveAsCase{"PngAsProposed", 0, "frame", "frame.png", 0, 0},
                                         SaveAsCase{"WebpSelected", 2, "frame", "frame.webp", 0, 0},
                                         // The extension typed wins over the kind selected. Close
                                         // on average; at the captions' sharp coloured edges a
                                         // channel may be far off, JPEG's halved chroma.
                                         SaveAsCase{"JpegTyped", 0, "frame.JPEG", "frame.JPEG", 160,
                                                    2.0}),
                         RowName());

TEST(WindowsSaveAs, CancelledWritesNothingAndSaysNothing) {
    const TempProgramDir dir;
    ScriptedDesktop desktop;
    save_gdi_frame_as_chosen(FrameCaptions(), {}, kBackground, desktop, kNow);
    EXPECT_EQ(desktop.save_dialogs.size(), 1u);
    EXPECT_TRUE(names_in(dir.path()).empty());
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST(WindowsSaveAs, AFileThatCannotBeWrittenIsToldWithItsNameAndWhy) {
    const TempProgramDir dir;
    ScriptedDesktop desktop;
    const Text chosen = dir.text() + "/gone/frame.png";
    desktop.chosen_files.push_back({chosen, 0});

    save_gdi_frame_as_chosen(FrameCaptions(), {}, kBackground, desktop, kNow);

    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text,
              save_failure_message(SaveFailure{chosen, "文件夹不存在，也无法创建"}));
    EXPECT_EQ(desktop.boxes[0].caption, kSaveFailedCaption);
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::error);
    EXPECT_TRUE(names_in(dir.path()).empty());
}

}  // namespace
