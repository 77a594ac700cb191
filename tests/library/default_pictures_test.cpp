// Browsing the default picture folder with "下一张" / "上一张": seeding, wrap-around at both
// ends, and the folders users make by hand.

#include <gtest/gtest.h>

#include <functional>

#include "app/frame_model_output.h"
#include "assets/builtin_pictures.h"
#include "library/default_pictures.h"
#include "support/app_fixture.h"
#include "support/row_name.h"

namespace fs = std::filesystem;

namespace {

std::span<const std::uint8_t> default_picture(int number) {
    switch (number) {
        case 1:
            return assets::default_picture_1();
        case 2:
            return assets::default_picture_2();
        case 3:
            return assets::default_picture_3();
        case 4:
            return assets::default_picture_4();
        case 5:
            return assets::default_picture_5();
        case 6:
            return assets::default_picture_6();
    }
    throw std::out_of_range("no default picture " + std::to_string(number));
}

constexpr int kNoPicture = 0;

struct BrowseCase {
    const char* name;
    std::function<void(AppFixture&)> setup;
    const char* presses;  // N for "下一张", P for "上一张"
    std::int32_t index;   // current_picture_index afterwards
    int shown;            // the default picture in the main box afterwards, or kNoPicture
    std::size_t guides;   // guide messages shown
    friend void PrintTo(const BrowseCase& row, std::ostream* out) { *out << row.name; }
};

void seeded(AppFixture& f) {
    f.seed_library();
}

const BrowseCase kBrowseCases[] = {
    {"FreshDirectoryNextSeedsAndShowsPicture1", [](AppFixture&) {}, "N", 1, 1, 1},
    {"FreshDirectoryPreviousTriesMinusOneAndShowsPicture6", [](AppFixture&) {}, "P", 6, 6, 1},
    {"NextWalksThroughTheRun", seeded, "NNN", 3, 3, 0},
    {"NextFrom6WrapsTo1", seeded, "PN", 1, 1, 0},
    {"PreviousFrom1WrapsTo6", seeded, "NP", 6, 6, 0},
    {"ExtraFileMakesPreviousLandOnAMissingNumber",
     [](AppFixture& f) {
         f.seed_library();
         write_bytes(f.library_folder() / "Thumbs.db", std::string("cache"));
     },
     "NP", 7, kNoPicture, 0},
    {"ExtraFileSecondPreviousShows6",
     [](AppFixture& f) {
         f.seed_library();
         write_bytes(f.library_folder() / "notes.txt", std::string("mine"));
     },
     "NPP", 6, 6, 0},
    {"GapAt1MakesNextFrom6ShowNothing",
     [](AppFixture& f) {
         f.seed_library();
         fs::remove(f.library_folder() / "1.jpg");
     },
     "PNN", 1, kNoPicture, 0},
    {"GapAt1PreviousUsesTheCountOf5",
     [](AppFixture& f) {
         f.seed_library();
         fs::remove(f.library_folder() / "1.jpg");
     },
     "P", 5, 5, 0},
    {"EmptiedFolderIsNotSeededAgainNext",
     [](AppFixture& f) { fs::create_directory(f.library_folder()); }, "N", 1, kNoPicture, 0},
    {"EmptiedFolderIsNotSeededAgainPrevious",
     [](AppFixture& f) { fs::create_directory(f.library_folder()); }, "P", 0, kNoPicture, 0},
    {"FileNamedLikeTheFolderCountsAsTheFolder",
     [](AppFixture& f) { write_bytes(f.library_folder(), std::string("not a folder")); }, "NP", 0,
     kNoPicture, 0},
    {"FileStartingWithZeroCountsAsMissing",
     [](AppFixture& f) {
         f.seed_library();
         write_bytes(f.library_folder() / "3.jpg", std::string("\0JFIF", 5));
     },
     "NNN", 1, 1, 0},
    {"EmptyFileCountsAsMissing",
     [](AppFixture& f) {
         f.seed_library();
         write_bytes(f.library_folder() / "2.jpg", std::string());
     },
     "NN", 1, 1, 0},
    {"NonPictureFileCountsAsPresentAndShowsNothing",
     [](AppFixture& f) {
         f.seed_library();
         write_bytes(f.library_folder() / "2.jpg", std::string("plain text"));
     },
     "NN", 2, kNoPicture, 0},
    {"SubfolderIsNotCounted",
     [](AppFixture& f) {
         f.seed_library();
         fs::create_directory(f.library_folder() / "album");
     },
     "NP", 6, 6, 0},
    {"SubfolderWithANumberNameIsMissing",
     [](AppFixture& f) {
         f.seed_library();
         fs::create_directory(f.library_folder() / "7.jpg");
     },
     "PN", 1, 1, 0},
};

class Browsing : public testing::TestWithParam<BrowseCase> {};

TEST_P(Browsing, LandsOnTheNumberAndShowsItsPicture) {
    const BrowseCase& c = GetParam();
    AppFixture f;
    c.setup(f);
    for (const char* press = c.presses; *press != '\0'; ++press) {
        f.press(*press == 'N' ? Control::按钮下一张 : Control::按钮上一张);
    }
    EXPECT_EQ(f.application.state().current_picture_index, c.index);
    EXPECT_EQ(f.desktop.boxes.size(), c.guides);
    if (c.shown == kNoPicture) {
        EXPECT_FALSE(f.window->has_picture(Control::图片框主图));
    } else {
        EXPECT_TRUE(f.main_picture_is(default_picture(c.shown))) << "expected picture " << c.shown;
    }
}

INSTANTIATE_TEST_SUITE_P(DefaultPictures, Browsing, testing::ValuesIn(kBrowseCases), RowName());

TEST(DefaultPictures, TheSixPicturesAreToldApartByTheFrame) {
    AppFixture f;
    f.press(Control::按钮下一张);
    ASSERT_TRUE(f.main_picture_is(default_picture(1)));
    for (int other = 2; other <= 6; ++other) {
        EXPECT_FALSE(f.main_picture_is(default_picture(other))) << other;
        f.window->set_picture(Control::图片框主图, default_picture(1));
    }
}

TEST(DefaultPictures, GuideComesOnceBeforeTheFolderAndTheSeedIsByteForByte) {
    AppFixture f;
    bool folder_existed_during_guide = true;
    f.desktop.while_box_is_up = [&](const MessageBoxCall&) {
        folder_existed_during_guide = fs::exists(f.library_folder());
    };
    f.press(Control::按钮下一张);
    f.press(Control::按钮上一张);
    f.press(Control::按钮下一张);

    ASSERT_EQ(f.desktop.boxes.size(), 1u);
    const MessageBoxCall& guide = f.desktop.boxes[0];
    EXPECT_EQ(
        guide.text,
        "【本操作指南只会出现一次，请细心阅读】\r\n        默认主图是由您自己设定的，在软件根目"
        "录下【默认主图】文件夹中，按照1、2、3的数字排列即可被软件识别并自动读入，方便您日后"
        "快速编辑！");
    EXPECT_EQ(guide.caption, "信息：");
    EXPECT_EQ(guide.buttons, MessageButtons::ok);
    EXPECT_FALSE(folder_existed_during_guide);

    EXPECT_EQ(names_in(f.library_folder()),
              (std::vector<std::string>{"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"}));
    for (int number = 1; number <= 6; ++number) {
        EXPECT_EQ(read_bytes(f.library_folder() / (std::to_string(number) + ".jpg")),
                  block_of(default_picture(number)))
            << number << ".jpg";
    }
}

TEST(DefaultPictures, FolderThatCannotBeMadeBringsTheGuideAgainAndShowsNothing) {
    TempProgramDir parent;
    ScriptedDesktop desktop;
    // A program directory that is gone: the folder below it cannot be made.
    Application application(text_of(parent / "gone"), desktop,
                            [] { return DateTime::from_parts(2014, 7, 4); });
    FrameModel frame;
    MainWindow window(application, frame);
    FrameModelOutput output(frame);
    application.attach(window, output);

    application.clicked(Control::按钮下一张);
    application.clicked(Control::按钮下一张);

    EXPECT_EQ(desktop.boxes.size(), 2u);
    EXPECT_FALSE(window.has_picture(Control::图片框主图));
    EXPECT_EQ(application.state().current_picture_index, 1);
}

TEST(DefaultPictures, BrowseButtonsAreInertWhileThePictureInPictureModeIsOn) {
    AppFixture f;
    f.seed_library();
    f.press(Control::选择框图中图);
    f.press(Control::按钮下一张);
    f.press(Control::按钮上一张);
    EXPECT_EQ(f.application.state().current_picture_index, 0);
}

}  // namespace
