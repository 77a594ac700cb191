// "保存": the frame's own pixels as a BMP under a date-time name in 保存图片, the message, the
// file opened afterwards, and failures told instead of reported as success.

#include <gtest/gtest.h>

#include <QPixmap>
#include <functional>

#include "frame/frame_layout.h"
#include "library/save_frame.h"
#include "platform/codepage.h"
#include "support/app_fixture.h"
#include "support/ordinary_file_permissions.h"
#include "support/row_name.h"
#include "ui/frame_view.h"

namespace fs = std::filesystem;

namespace {

// Reads size bytes starting at offset at, least significant first, by walking from the last byte
// back. For example, 36 00 00 00 at offset 10 gives 54. bytes.at throws on a short file, so a
// truncated BMP fails the test instead of reading past the end.
std::uint32_t little_endian(const ByteBlock& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
    }
    return value;
}

// The while_box_is_up callback runs while the message box is up, so it records whether the file
// already exists at that moment. The expected frame is grabbed from the view before the press.
TEST(SaveFrame, WritesTheFramesPixelsAsABottomUpBmpAndOpensItAfterTheMessage) {
    AppFixture f;
    f.controls.set_content(Control::编辑框主标题, "保存测试");
    bool file_written_before_the_box = false;
    f.desktop.while_box_is_up = [&](const MessageBoxCall&) {
        file_written_before_the_box = fs::exists(f.save_folder() / u8"2014年7月4日13时5分9秒.jpg");
    };
    // What the window shows: the frame as its view paints it, below the main picture's three
    // rows above the frame.
    const QImage frame = f.window->frame_view()
                             ->grab()
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32)
                             .copy(0, kMainPictureRowsAboveFrame, kFrameWidth, kFrameHeight);

    f.press(Control::按钮2);

    const fs::path saved = f.save_folder() / u8"2014年7月4日13时5分9秒.jpg";
    const ByteBlock bmp = read_bytes(saved);
    // 779454 is 54 header bytes plus 433 rows of 1800 bytes. 1800 is 600 pixels times 3 bytes,
    // already a multiple of 4, so rows carry no padding, and 433 × 1800 = 779400 is the image size
    // below.
    ASSERT_EQ(bmp.size(), 779454u);
    // Each header field is given by offset, width and expected value. Read little-endian, the
    // signature bytes 'B','M' become 'B' | 'M' << 8.
    const struct {
        const char* name;
        std::size_t offset;
        int size;
        std::uint32_t value;
    } fields[] = {
        {"signature", 0, 2, 'B' | 'M' << 8},
        {"file size", 2, 4, 779454},
        {"reserved", 6, 4, 0},
        {"pixel offset", 10, 4, 54},
        {"header size", 14, 4, 40},
        {"width", 18, 4, 600},
        {"height", 22, 4, 433},
        {"planes", 26, 2, 1},
        {"bits per pixel", 28, 2, 24},
        {"compression", 30, 4, 0},
        {"image size", 34, 4, 779400},
    };
    for (const auto& field : fields) {
        EXPECT_EQ(little_endian(bmp, field.offset, field.size), field.value) << field.name;
    }
    ASSERT_EQ(frame.width(), 600);
    ASSERT_EQ(frame.height(), 433);
    int differing_rows = 0;
    // The file is bottom-up: frame row y sits at file row 432 − y. Each pixel is stored blue,
    // green, red. A row counts once at its first mismatch, then the scan moves to the next row.
    for (int y = 0; y < 433; ++y) {
        const std::uint8_t* row = bmp.data() + 54 + static_cast<std::size_t>(432 - y) * 1800;
        for (int x = 0; x < 600; ++x) {
            const QRgb pixel = frame.pixel(x, y);
            if (row[3 * x] != (pixel & 0xff) || row[3 * x + 1] != ((pixel >> 8) & 0xff) ||
                row[3 * x + 2] != ((pixel >> 16) & 0xff)) {
                ++differing_rows;
                break;
            }
        }
    }
    EXPECT_EQ(differing_rows, 0);

    ASSERT_EQ(f.desktop.boxes.size(), 1u);
    EXPECT_EQ(f.desktop.boxes[0].text, "已经以时间为名，保存在了软件目录下了");
    EXPECT_EQ(f.desktop.boxes[0].caption, "信息：");
    EXPECT_EQ(f.desktop.boxes[0].buttons, MessageButtons::ok);
    EXPECT_TRUE(file_written_before_the_box);
    // The fake desktop logs its calls in order, so the file is opened only after the message box
    // has been shown.
    EXPECT_EQ(f.desktop.order, (std::vector<std::string>{"box", "open"}));
    EXPECT_EQ(f.desktop.opened, std::vector<Text>{text_of(saved)});
    // No temporary file is left beside it.
    EXPECT_EQ(names_in(f.save_folder()), std::vector<std::string>{saved.filename().string()});
}

// Both fixtures share the same time and so the same name. The only difference is the mode, so
// unequal bytes show the inset reaches the saved frame.
TEST(SaveFrame, PictureInPictureFrameCarriesTheInset) {
    AppFixture normal;
    AppFixture inset;
    inset.press(Control::选择框图中图);
    normal.press(Control::按钮2);
    inset.press(Control::按钮2);
    const fs::path name = u8"2014年7月4日13时5分9秒.jpg";
    EXPECT_NE(read_bytes(normal.save_folder() / name), read_bytes(inset.save_folder() / name));
}

struct NameCase {
    const char* name;
    DateTime now;
    std::vector<std::u8string> already_there;  // in the save folder beforehand; "/" ends a folder
    const char8_t* expected;                   // the name written
    friend void PrintTo(const NameCase& row, std::ostream* out) { *out << row.name; }
};

// Zero parts at the end are left out: 13:05:00 drops the seconds, and midnight leaves only the
// date. A zero in the middle stays, as in "9时0分7秒". A taken name, even one taken by a folder, gets
// "(2)", then "(3)".
const NameCase kNameCases[] = {
    {"AllParts", DateTime::from_parts(2014, 7, 4, 13, 5, 9), {}, u8"2014年7月4日13时5分9秒.jpg"},
    {"ZeroSecondsLeftOut",
     DateTime::from_parts(2014, 7, 4, 13, 5, 0),
     {},
     u8"2014年7月4日13时5分.jpg"},
    {"MidnightIsTheDateAlone", DateTime::from_parts(2014, 7, 4), {}, u8"2014年7月4日.jpg"},
    {"NoLeadingZeros",
     DateTime::from_parts(2014, 12, 25, 9, 0, 7),
     {},
     u8"2014年12月25日9时0分7秒.jpg"},
    {"SameSecondGetsACounter",
     DateTime::from_parts(2014, 7, 4, 13, 5, 9),
     {u8"2014年7月4日13时5分9秒.jpg"},
     u8"2014年7月4日13时5分9秒(2).jpg"},
    {"ThirdInTheSameSecond",
     DateTime::from_parts(2014, 7, 4, 13, 5, 9),
     {u8"2014年7月4日13时5分9秒.jpg", u8"2014年7月4日13时5分9秒(2).jpg"},
     u8"2014年7月4日13时5分9秒(3).jpg"},
    {"AFolderOfTheNameIsSteppedOverToo",
     DateTime::from_parts(2014, 7, 4),
     {u8"2014年7月4日.jpg/"},
     u8"2014年7月4日(2).jpg"},
};

class SavedName : public testing::TestWithParam<NameCase> {};

// Every earlier file must keep its 12 bytes of "earlier save", so a save never overwrites one.
TEST_P(SavedName, IsTheDateTimeTextAndNeverReplacesAnEarlierSave) {
    const NameCase& c = GetParam();
    AppFixture f;
    f.now = c.now;
    fs::create_directory(f.save_folder());
    for (const std::u8string& name : c.already_there) {
        // A trailing '/' marks a folder, made under the name without it.
        if (name.back() == u8'/') {
            fs::create_directory(f.save_folder() / name.substr(0, name.size() - 1));
        } else {
            write_bytes(f.save_folder() / name, std::string("earlier save"));
        }
    }

    f.press(Control::按钮2);

    EXPECT_EQ(read_bytes(f.save_folder() / c.expected).size(), 779454u);
    for (const std::u8string& name : c.already_there) {
        if (name.back() != u8'/') {
            EXPECT_EQ(read_bytes(f.save_folder() / name).size(),
                      std::string("earlier save").size());
        }
    }
    EXPECT_EQ(f.desktop.opened, std::vector<Text>{text_of(f.save_folder() / c.expected)});
}

INSTANTIATE_TEST_SUITE_P(SaveFrame, SavedName, testing::ValuesIn(kNameCases), RowName());

// Both presses happen at the same time. The changed headline makes the second frame differ, so the
// inequality shows the second file is not a copy of the first.
TEST(SaveFrame, TwoPressesInTheSameSecondKeepBothFrames) {
    AppFixture f;
    f.press(Control::按钮2);
    f.controls.set_content(Control::编辑框主标题, "第二张");
    f.press(Control::按钮2);
    const ByteBlock first = read_bytes(f.save_folder() / u8"2014年7月4日13时5分9秒.jpg");
    const ByteBlock second = read_bytes(f.save_folder() / u8"2014年7月4日13时5分9秒(2).jpg");
    EXPECT_EQ(first.size(), 779454u);
    EXPECT_EQ(second.size(), 779454u);
    EXPECT_NE(first, second);
    EXPECT_EQ(f.desktop.opened.size(), 2u);
}

struct FailureCase {
    const char* name;
    std::function<void(AppFixture&)> setup;
    // When reason is null, only the generic "原因：" is required in the message.
    const char* reason;  // in the message, GB18030 like every text of the program; null: any
    friend void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }
};

// The rows, in order: a regular file holding the save folder's name; a symlink to /proc, which the
// system will not let the save write into; a save folder limited to read and execute; and a
// program directory limited the same way, so the save folder cannot be made.
const FailureCase kFailureCases[] = {
    {"FileInTheWayOfTheFolder",
     [](AppFixture& f) { write_bytes(f.save_folder(), std::string("a file, not a folder")); },
     "软件目录下有一个名为“保存图片”的文件，占用了保存文件夹的名字"},
    {"FolderTheSystemWillNotWriteInto",
     [](AppFixture& f) { fs::create_directory_symlink("/proc", f.save_folder()); }, nullptr},
    {"FolderWithoutWritePermission",
     [](AppFixture& f) {
         fs::create_directory(f.save_folder());
         fs::permissions(f.save_folder(), fs::perms::owner_read | fs::perms::owner_exec);
     },
     "没有写入这个文件夹的权限"},
    {"ProgramDirectoryWithoutWritePermission",
     [](AppFixture& f) {
         fs::permissions(f.directory.path(), fs::perms::owner_read | fs::perms::owner_exec);
     },
     "没有写入这个文件夹的权限"},
};

class FailedSave : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedSave, IsToldWithFileAndReasonAndNothingIsOpened) {
    const FailureCase& c = GetParam();
    AppFixture f;
    c.setup(f);

    {
        // The press happens inside as_a_user's scope, and the test stops at once if in_force
        // reports false.
        const OrdinaryFilePermissions as_a_user;
        ASSERT_TRUE(as_a_user.in_force());
        f.press(Control::按钮2);
    }
    // Owner rights are added back to the program directory, and to the save folder when it is a
    // directory, before the checks run.
    fs::permissions(f.directory.path(), fs::perms::owner_all, fs::perm_options::add);
    if (fs::is_directory(f.save_folder())) {
        fs::permissions(f.save_folder(), fs::perms::owner_all, fs::perm_options::add);
    }

    ASSERT_EQ(f.desktop.boxes.size(), 1u);
    const MessageBoxCall& box = f.desktop.boxes[0];
    EXPECT_EQ(box.caption, "保存失败");
    EXPECT_EQ(box.icon, MessageIcon::error);
    // The message must carry the full path of the file the save would have written.
    EXPECT_NE(box.text.find(text_of(f.save_folder() / u8"2014年7月4日13时5分9秒.jpg")), Text::npos)
        << "the message names the file";
    EXPECT_NE(box.text.find(c.reason != nullptr ? c.reason : "原因："), Text::npos)
        << "the message gives the reason";
    EXPECT_TRUE(f.desktop.opened.empty());
}

INSTANTIATE_TEST_SUITE_P(SaveFrame, FailedSave, testing::ValuesIn(kFailureCases), RowName());

// The first press creates 保存图片 and the second writes into the same folder. At 8:00:00 both zero
// parts are left out, giving "8时".
TEST(SaveFrame, FolderIsMadeOnTheFirstPressAndReused) {
    AppFixture f;
    EXPECT_FALSE(fs::exists(f.save_folder()));
    f.press(Control::按钮2);
    f.now = DateTime::from_parts(2014, 7, 10, 8, 0, 0);
    f.press(Control::按钮2);
    EXPECT_EQ(names_in(f.save_folder()),
              (std::vector<std::string>{utf8(u8"2014年7月10日8时.jpg"),
                                        utf8(u8"2014年7月4日13时5分9秒.jpg")}));
}

}  // namespace
