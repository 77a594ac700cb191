// Dropping files on the window: the base picture and a numbered copy in the library in normal
// mode, the inset in picture-in-picture mode.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "assets/builtin_pictures.h"
#include "frame/frame_compositor.h"
#include "support/app_fixture.h"
#include "support/file_size_limit.h"
#include "support/ordinary_file_permissions.h"
#include "support/png_fixture.h"
#include "support/row_name.h"
#include "support/unwritable_case.h"

namespace fs = std::filesystem;

namespace {

// Files a test can drop, by name, with their bytes.
const std::map<std::string, ByteBlock>& droppable() {
    static const std::map<std::string, ByteBlock> files = {
        {"photo.jpg", block_of(assets::studio_picture())},
        {"other.jpg", block_of(assets::inset_picture())},
        {"third.jpg", block_of(assets::advert_picture())},
        {"notes.txt", ByteBlock{'h', 'e', 'l', 'l', 'o'}},
        {"empty.jpg", ByteBlock{}},
    };
    return files;
}

struct DropCase {
    const char* name;
    std::function<void(AppFixture&)> setup;
    std::vector<std::vector<std::string>> drops;  // one list of names per drop; "missing" is absent
    std::map<std::string, std::string> filed;     // library file -> dropped name it must equal
    std::string shown;                            // dropped name in the main box, "" for none
    std::vector<std::string> library;             // every name in the library afterwards
    friend void PrintTo(const DropCase& row, std::ostream* out) { *out << row.name; }
};

void seeded(AppFixture& f) {
    f.seed_library();
}

const std::vector<std::string> kSeed = {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"};

std::vector<std::string> seed_and(std::vector<std::string> more) {
    std::vector<std::string> names = kSeed;
    names.insert(names.end(), more.begin(), more.end());
    std::sort(names.begin(), names.end());
    return names;
}

const DropCase kDropCases[] = {
    {"PictureIsShownAndFiledAsTheNextNumber",
     seeded,
     {{"photo.jpg"}},
     {{"7.jpg", "photo.jpg"}},
     "photo.jpg",
     seed_and({"7.jpg"})},
    {"SecondDropFilesTheNumberAfter",
     seeded,
     {{"photo.jpg"}, {"other.jpg"}},
     {{"7.jpg", "photo.jpg"}, {"8.jpg", "other.jpg"}},
     "other.jpg",
     seed_and({"7.jpg", "8.jpg"})},
    {"ForeignFileCountsSoTheCopyIsNumber8",
     [](AppFixture& f) {
         f.seed_library();
         write_bytes(f.library_folder() / "Thumbs.db", std::string("cache"));
     },
     {{"photo.jpg"}},
     {{"8.jpg", "photo.jpg"}},
     "photo.jpg",
     seed_and({"8.jpg", "Thumbs.db"})},
    {"NoLibraryFolderShowsButFilesNothing",
     [](AppFixture&) {},
     {{"photo.jpg"}},
     {},
     "photo.jpg",
     {}},
    {"NonPictureIsFiledButShowsNothing",
     seeded,
     {{"notes.txt"}},
     {{"7.jpg", "notes.txt"}},
     "",
     seed_and({"7.jpg"})},
    {"EmptyFileIsNotFiled", seeded, {{"empty.jpg"}}, {}, "", kSeed},
    {"UnreadableFileIsNotFiled", seeded, {{"missing"}}, {}, "", kSeed},
    {"GapNeverReplacesAStoredPicture",
     [](AppFixture& f) {
         f.seed_library();
         fs::remove(f.library_folder() / "1.jpg");  // 5 files, but 6.jpg is taken
     },
     {{"photo.jpg"}},
     {{"7.jpg", "photo.jpg"}},
     "photo.jpg",
     {"2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg", "7.jpg"}},
    {"SeveralFilesAreFiledInOrderAndTheLastIsShown",
     seeded,
     {{"photo.jpg", "other.jpg", "third.jpg"}},
     {{"7.jpg", "photo.jpg"}, {"8.jpg", "other.jpg"}, {"9.jpg", "third.jpg"}},
     "third.jpg",
     seed_and({"7.jpg", "8.jpg", "9.jpg"})},
    {"SeveralFilesSkipTheEmptyOne",
     seeded,
     {{"photo.jpg", "empty.jpg", "other.jpg"}},
     {{"7.jpg", "photo.jpg"}, {"8.jpg", "other.jpg"}},
     "other.jpg",
     seed_and({"7.jpg", "8.jpg"})},
};

class NormalModeDrop : public testing::TestWithParam<DropCase> {};

TEST_P(NormalModeDrop, ShowsTheLastFileAndFilesEveryReadableOne) {
    const DropCase& c = GetParam();
    AppFixture f;
    c.setup(f);
    const fs::path source = f.directory / "desktop";
    fs::create_directory(source);
    for (const auto& [name, bytes] : droppable()) {
        write_bytes(source / name, view_of(bytes));
    }
    for (const auto& names : c.drops) {
        std::vector<fs::path> files;
        for (const std::string& name : names) {
            files.push_back(source / name);
        }
        f.drop(files);
    }

    EXPECT_EQ(names_in(f.library_folder()), c.library);
    EXPECT_EQ(fs::exists(f.library_folder()), !c.library.empty());
    for (const auto& [library_name, dropped_name] : c.filed) {
        EXPECT_EQ(read_bytes(f.library_folder() / library_name), droppable().at(dropped_name))
            << library_name << " should hold " << dropped_name;
    }
    if (c.shown.empty()) {
        EXPECT_FALSE(f.window->has_picture(Control::图片框主图));
    } else {
        EXPECT_TRUE(f.main_picture_is(view_of(droppable().at(c.shown)))) << c.shown;
    }
    EXPECT_EQ(f.application.state().dropped_picture_path, text_of(source / c.drops.back().back()));
    EXPECT_EQ(f.application.state().current_picture_index, 0);
    EXPECT_TRUE(f.desktop.boxes.empty()) << "a file with nothing to file is no failure to tell";
}

INSTANTIATE_TEST_SUITE_P(DropImport, NormalModeDrop, testing::ValuesIn(kDropCases), RowName());

TEST(DropImport, TransparentScreenshotIsShownOverTheButtonFaceAndFiled) {
    AppFixture f;
    f.seed_library();
    // The main box's own size, so box pixel (x, y) is frame pixel (x, y - 3): left third clear,
    // middle third half-covering blue, right third solid red.
    PngFixture fixture;
    fixture.width = 600;
    fixture.height = 360;
    fixture.kind = PngKind::rgba;
    const ByteBlock png = make_png(fixture, [](int x, int) {
        return x < 200 ? qRgba(0, 0, 0, 0) : x < 400 ? qRgba(0, 0, 255, 128) : qRgb(255, 0, 0);
    });
    write_bytes(f.directory / "screenshot.png", view_of(png));

    f.drop({f.directory / "screenshot.png"});

    EXPECT_TRUE(f.main_picture_is(view_of(png)));
    EXPECT_EQ(read_bytes(f.library_folder() / "7.jpg"), png);
    const QImage frame = compose_frame(f.frame);
    const QColor face = f.window->palette().color(QPalette::Button);
    EXPECT_EQ(frame.pixel(100, 100), face.rgb());
    EXPECT_EQ(frame.pixel(500, 100), qRgb(255, 0, 0));
    const QRgb blend = frame.pixel(300, 100);
    EXPECT_NEAR(qRed(blend), face.red() * 127 / 255, 1);
    EXPECT_NEAR(qGreen(blend), face.green() * 127 / 255, 1);
    EXPECT_NEAR(qBlue(blend), 128 + face.blue() * 127 / 255, 1);
}

TEST(DropImport, PictureAlreadyInTheLibraryIsFiledAgain) {
    AppFixture f;
    f.seed_library();
    f.drop({f.library_folder() / "2.jpg"});
    EXPECT_EQ(read_bytes(f.library_folder() / "7.jpg"), block_of(assets::default_picture_2()));
}

TEST(DropImport, BrowsingGoesOnFromTheLastNumberShownNotFromTheDrop) {
    AppFixture f;
    f.seed_library();
    f.press(Control::按钮下一张);
    f.press(Control::按钮下一张);
    write_bytes(f.directory / "photo.jpg", assets::studio_picture());
    f.drop({f.directory / "photo.jpg"});
    f.press(Control::按钮下一张);
    EXPECT_EQ(f.application.state().current_picture_index, 3);
    EXPECT_TRUE(f.main_picture_is(assets::default_picture_3()));
}

TEST(DropImport, PictureInPictureModeSetsTheInsetRefreshesTheOverlayAndLeavesTheLibrary) {
    AppFixture f;
    f.seed_library();
    f.press(Control::选择框图中图);
    const Text title_before = f.window->caption(Control::透明标签图中图);
    ASSERT_NE(title_before, "图中图标题");
    write_bytes(f.directory / "photo.jpg", assets::studio_picture());

    f.drop({f.directory / "photo.jpg"});

    EXPECT_TRUE(f.inset_picture_is(assets::studio_picture()));
    EXPECT_TRUE(f.main_picture_is(assets::pip_background_picture()));
    EXPECT_EQ(f.window->caption(Control::透明标签图中图), "图中图标题");  // the overlay ran
    EXPECT_EQ(names_in(f.library_folder()), kSeed);
    EXPECT_EQ(f.application.state().dropped_picture_path, text_of(f.directory / "photo.jpg"));
}

TEST(DropImport, NonPictureInPictureInPictureModeLeavesTheInsetEmpty) {
    AppFixture f;
    f.press(Control::选择框图中图);
    write_bytes(f.directory / "notes.txt", std::string("text"));
    f.drop({f.directory / "notes.txt"});
    EXPECT_FALSE(f.window->has_picture(Control::图片框图中图));
    EXPECT_FALSE(fs::exists(f.library_folder()));
}

TEST(DropImport, FilesTheProgramIsStartedWithAreFiledInOrderAndTheFirstIsShown) {
    AppFixture f;
    f.seed_library();
    write_bytes(f.directory / "photo.jpg", assets::studio_picture());
    write_bytes(f.directory / "other.jpg", assets::inset_picture());

    f.application.files_opened({text_of(f.directory / "photo.jpg"),
                                text_of(f.directory / "missing.jpg"),
                                text_of(f.directory / "other.jpg")});

    EXPECT_TRUE(f.main_picture_is(assets::studio_picture()));
    EXPECT_EQ(names_in(f.library_folder()), seed_and({"7.jpg", "8.jpg"}));
    EXPECT_EQ(read_bytes(f.library_folder() / "7.jpg"), block_of(assets::studio_picture()));
    EXPECT_EQ(read_bytes(f.library_folder() / "8.jpg"), block_of(assets::inset_picture()));
    EXPECT_EQ(f.application.state().dropped_picture_path, text_of(f.directory / "photo.jpg"));
}

// Every file of the folder with its bytes.
std::map<std::string, ByteBlock> contents_of(const fs::path& folder) {
    std::map<std::string, ByteBlock> files;
    for (const std::string& name : names_in(folder)) {
        files[name] = read_bytes(folder / name);
    }
    return files;
}

// A library folder that cannot take the drop, and why the user is told it cannot.
const UnwritableCase kUnwritableCases[] = {
    {"FullDisk", 4096, false, "文件超出了允许的大小"},
    {"ReadOnlyFolder", 0, true, "没有写入这个文件夹的权限"},
};

class UnwritableLibrary : public testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableLibrary, ShowsTheDropTellsOnceForAllItsFilesAndKeepsTheLibrary) {
    const UnwritableCase& c = GetParam();
    AppFixture f;
    f.seed_library();
    const std::map<std::string, ByteBlock> before = contents_of(f.library_folder());
    write_bytes(f.directory / "photo.jpg", assets::studio_picture());
    write_bytes(f.directory / "other.jpg", assets::advert_picture());
    if (c.read_only) {
        fs::permissions(f.library_folder(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    {
        const OrdinaryFilePermissions as_a_user;
        ASSERT_TRUE(as_a_user.in_force());
        std::optional<FileSizeLimit> full;
        if (c.file_size_limit != 0) {
            ASSERT_TRUE(full.emplace(c.file_size_limit).in_force());
        }
        f.drop({f.directory / "photo.jpg", f.directory / "other.jpg"});
    }
    fs::permissions(f.library_folder(), fs::perms::owner_all, fs::perm_options::add);

    ASSERT_EQ(f.desktop.boxes.size(), 1u) << "one box for the whole drop";
    const MessageBoxCall& box = f.desktop.boxes[0];
    EXPECT_EQ(box.caption, "存入失败");
    EXPECT_EQ(box.icon, MessageIcon::error);
    EXPECT_NE(box.text.find(text_of(f.library_folder() / "7.jpg")), Text::npos) << "names the file";
    EXPECT_NE(box.text.find(c.reason), Text::npos) << "gives the reason";
    EXPECT_NE(box.text.find("共有 2 个"), Text::npos) << "says that both files were not filed";
    EXPECT_EQ(contents_of(f.library_folder()), before) << "nothing added, nothing changed";
    EXPECT_TRUE(f.main_picture_is(assets::advert_picture())) << "the drop is still shown";
}

INSTANTIATE_TEST_SUITE_P(DropImport, UnwritableLibrary, testing::ValuesIn(kUnwritableCases),
                         RowName());

}  // namespace
