// "另存为…": the dialog's offer, the file's name and format, the frame's own pixels in each
// format, and failures told as "保存" tells them.

#include "library/save_frame_as.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frame/frame_compositor.h"
#include "platform/codepage.h"
#include "support/app_fixture.h"
#include "support/library_decoded.h"
#include "support/row_name.h"

namespace fs = std::filesystem;

namespace {

// A frame with its own headline, so a stale or blank frame would not pass for it.
struct SharedFrame : AppFixture {
    SharedFrame() { controls.set_content(Control::编辑框主标题, "另存为测试"); }
    // Queues one answer for the fake save dialog: the path and the index of the selected kind. In
    // the order the dialog offers them, 0 is PNG, 1 is JPEG and 2 is WebP.
    void choose(const fs::path& path, std::size_t kind) {
        desktop.chosen_files.push_back({text_of(path), kind});
    }
    // With no answer queued, the dialog acts as cancelled.
    void save_as() { save_frame_as_chosen(frame, desktop, now); }
};

// decode is a separate library's decoder, not the program's own reader. The two limits bound the
// per-channel gap between the decoded file and the composed frame.
struct FormatCase {
    const char* name;
    std::size_t kind;
    const char* file;
    QImage (*decode)(ByteView);
    int largest_difference;
    double mean_difference;
    friend void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }
};

class SavedAs : public testing::TestWithParam<FormatCase> {};

// The decoded picture must have the frame's size, 600 by 433. It is then compared with
// compose_frame of the same frame.
TEST_P(SavedAs, DecodesByItsOwnLibraryToTheFramesPixels) {
    SharedFrame f;
    f.choose(f.directory / GetParam().file, GetParam().kind);

    f.save_as();

    const QImage decoded = GetParam().decode(read_bytes(f.directory / GetParam().file));
    ASSERT_FALSE(decoded.isNull());
    ASSERT_EQ(decoded.size(), QSize(600, 433));
    const ChannelDifference difference = channel_difference(decoded, compose_frame(f.frame));
    EXPECT_LE(difference.largest, GetParam().largest_difference);
    EXPECT_LE(difference.mean, GetParam().mean_difference);
    EXPECT_TRUE(f.desktop.boxes.empty());
    EXPECT_TRUE(f.desktop.opened.empty());
    // Written under a temporary name and renamed: nothing else is left beside it.
    EXPECT_EQ(names_in(f.directory.path()), std::vector<std::string>{GetParam().file});
}

// Both the PNG and WebP rows demand a largest and mean difference of 0, that is, exactly the
// frame's pixels.
INSTANTIATE_TEST_SUITE_P(
    SaveFrameAs, SavedAs,
    testing::Values(FormatCase{"Png", 0, "frame.png", png_decoded_by_libpng, 0, 0},
                    FormatCase{"Webp", 2, "frame.webp", webp_decoded_by_libwebp, 0, 0},
                    // Close on average; at the captions' sharp coloured edges a single channel
                    // of a pixel may be far off, JPEG's halved chroma.
                    FormatCase{"Jpeg", 1, "frame.jpg", jpeg_decoded_by_libjpeg, 160, 2.0}),
    RowName());

// No answer is queued, so this shows only what the dialog is offered. The proposed name is the
// fixture's time with the first offered kind's extension.
TEST(SaveFrameAs, OffersPngFirstThenJpegAndWebpUnderTheSaveDateTimeName) {
    SharedFrame f;
    f.save_as();
    ASSERT_EQ(f.desktop.save_dialogs.size(), 1u);
    const auto& dialog = f.desktop.save_dialogs[0];
    EXPECT_EQ(dialog.title, "另存为");
    EXPECT_EQ(dialog.proposed_name, "2014年7月4日13时5分9秒.png");
    ASSERT_EQ(dialog.kinds.size(), 3u);
    EXPECT_STREQ(dialog.kinds[0].extension, "png");
    EXPECT_STREQ(dialog.kinds[1].extension, "jpg");
    EXPECT_STREQ(dialog.kinds[2].extension, "webp");
    // Cancelled: nothing written, nothing said.
    EXPECT_TRUE(names_in(f.directory.path()).empty());
    EXPECT_TRUE(f.desktop.boxes.empty());
}

struct TargetCase {
    const char* name;
    const char* chosen;
    std::size_t kind;
    const char* path;
    PictureEncoding encoding;
    friend void PrintTo(const TargetCase& row, std::ostream* out) { *out << row.name; }
};

class SaveAsTargetOf : public testing::TestWithParam<TargetCase> {};

// save_as_target is tested alone, without a fixture. An extension it recognises decides the
// encoding whatever the kind, and it is kept as typed in any letter case.
TEST_P(SaveAsTargetOf, TheNamesExtensionWinsOverTheSelectedKind) {
    const SaveAsTarget target = save_as_target({GetParam().chosen, GetParam().kind});
    EXPECT_EQ(target.path, GetParam().path);
    EXPECT_EQ(target.encoding, GetParam().encoding);
}

// If the name has no extension, or an unrecognised one, the selected kind's extension is appended:
// "/p/a.txt" with kind 1 becomes "/p/a.txt.jpg". A dot in a folder name does not count as an
// extension. Kind 7 lies beyond the three offered kinds and gives PNG.
INSTANTIATE_TEST_SUITE_P(
    SaveFrameAs, SaveAsTargetOf,
    testing::Values(
        TargetCase{"PngAsSelected", "/p/a.png", 0, "/p/a.png", PictureEncoding::png},
        TargetCase{"JpgTypedWithPngSelected", "/p/a.jpg", 0, "/p/a.jpg", PictureEncoding::jpeg},
        TargetCase{"JpegSpelledOut", "/p/a.JPEG", 2, "/p/a.JPEG", PictureEncoding::jpeg},
        TargetCase{"UpperCaseWebp", "/p/a.WebP", 0, "/p/a.WebP", PictureEncoding::webp},
        TargetCase{"NoExtensionTakesTheSelected", "/p/a", 2, "/p/a.webp", PictureEncoding::webp},
        TargetCase{"OtherExtensionKeptAndTheSelectedAdded", "/p/a.txt", 1, "/p/a.txt.jpg",
                   PictureEncoding::jpeg},
        TargetCase{"DotInTheFolderOnly", "/p.png/a", 0, "/p.png/a.png", PictureEncoding::png},
        TargetCase{"KindOutOfRangeIsPng", "/p/a", 7, "/p/a.png", PictureEncoding::png}),
    RowName());

struct FailureCase {
    const char* name;
    const char* chosen;  // inside the program directory
    const char* reason;
    friend void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }
};

class SaveAsFailure : public testing::TestWithParam<FailureCase> {};

// "a file" is written first so the FileInThePath row meets a regular file where a folder is
// needed. The expected text comes from save_failure_message, so it must match 保存's wording
// exactly.
TEST_P(SaveAsFailure, IsToldWithTheFileAndTheReasonAsASaveTellsIt) {
    SharedFrame f;
    write_bytes(f.directory / "a file", std::string_view("not a folder"));
    f.choose(f.directory / GetParam().chosen, 0);

    f.save_as();

    ASSERT_EQ(f.desktop.boxes.size(), 1u);
    const Text path = text_of(f.directory / GetParam().chosen);
    EXPECT_EQ(f.desktop.boxes[0].text, save_failure_message(SaveFailure{path, GetParam().reason}));
    EXPECT_EQ(f.desktop.boxes[0].caption, "保存失败");
    EXPECT_EQ(f.desktop.boxes[0].icon, MessageIcon::error);
    // Only "a file" may remain: neither a partial frame file nor a folder named "gone" is left
    // behind.
    EXPECT_EQ(names_in(f.directory.path()), std::vector<std::string>{"a file"});
}

INSTANTIATE_TEST_SUITE_P(SaveFrameAs, SaveAsFailure,
                         testing::Values(FailureCase{"MissingFolder", "gone/frame.png",
                                                     "文件夹不存在，也无法创建"},
                                         FailureCase{"FileInThePath", "a file/frame.png",
                                                     "路径中有一个同名的文件挡住了文件夹"}),
                         RowName());

}  // namespace
