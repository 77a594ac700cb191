// Pasting a picture: picture data and copied files are handled as a drop of them in both modes;
// with nothing to paste the user is told and nothing changes.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "assets/builtin_pictures.h"
#include "frame/frame_compositor.h"
#include "library/paste_import.h"
#include "support/app_fixture.h"
#include "support/qt_encoded.h"
#include "support/row_name.h"

namespace fs = std::filesystem;

namespace {

// Pictures a test can paste or copy as files, by name. The JPEGs show in the frame today, and
// neither is what the main picture box starts with.
const std::map<std::string, ByteBlock>& pasteable() {
    static const std::map<std::string, ByteBlock> pictures = {
        {"photo.jpg", block_of(assets::advert_picture())},
        {"other.jpg", block_of(assets::inset_picture())},
        {"screenshot.png", encoded_with_qt("PNG", Qt::darkCyan)},
    };
    return pictures;
}

// One paste: copied files by name, or else the data of one picture by name, or else nothing.
struct Paste {
    std::vector<std::string> files;
    std::string data;
};

struct PasteCase {
    const char* name;
    std::function<void(AppFixture&)> setup;
    std::vector<Paste> pastes;
    std::map<std::string, std::string> filed;  // library file -> picture name it must equal
    std::string shown;                         // picture name in the main box, "" for unchecked
    int library_files;                         // files in the library afterwards
    std::string last_path;  // the last copied file's name, "" for the pasted data's file
};

void seeded(AppFixture& f) {
    f.seed_library();
}

const PasteCase kPasteCases[] = {
    {"PictureDataIsShownAndFiledAsTheNextNumber",
     seeded,
     {{{}, "photo.jpg"}},
     {{"7.jpg", "photo.jpg"}},
     "photo.jpg",
     7,
     ""},
    {"PngDataIsFiledAsTheBytesTheClipboardGave",
     seeded,
     {{{}, "screenshot.png"}},
     {{"7.jpg", "screenshot.png"}},
     "",
     7,
     ""},
    {"SecondPasteFilesTheNumberAfterAndShowsItsOwnPicture",
     seeded,
     {{{}, "photo.jpg"}, {{}, "other.jpg"}},
     {{"7.jpg", "photo.jpg"}, {"8.jpg", "other.jpg"}},
     "other.jpg",
     8,
     ""},
    {"CopiedFilesAreFiledInOrderAndTheLastIsShown",
     seeded,
     {{{"photo.jpg", "other.jpg"}, ""}},
     {{"7.jpg", "photo.jpg"}, {"8.jpg", "other.jpg"}},
     "other.jpg",
     8,
     "other.jpg"},
    {"PictureDataWithoutLibraryFolderIsShownButNotFiled",
     [](AppFixture&) {},
     {{{}, "photo.jpg"}},
     {},
     "photo.jpg",
     0,
     ""},
};

class NormalModePaste : public testing::TestWithParam<PasteCase> {};

TEST_P(NormalModePaste, IsHandledAsADropOfThePastedPicture) {
    const PasteCase& c = GetParam();
    AppFixture f;
    c.setup(f);
    const fs::path source = f.directory / "desktop";
    fs::create_directory(source);
    for (const auto& [name, bytes] : pasteable()) {
        write_bytes(source / name, view_of(bytes));
    }

    for (const Paste& paste : c.pastes) {
        ClipboardPicture clipboard;
        for (const std::string& name : paste.files) {
            clipboard.files.push_back(text_of(source / name));
        }
        if (!paste.data.empty()) {
            clipboard.picture = pasteable().at(paste.data);
        }
        f.application.picture_pasted(clipboard);
    }

    EXPECT_EQ(names_in(f.library_folder()).size(), static_cast<std::size_t>(c.library_files));
    for (const auto& [library_name, picture_name] : c.filed) {
        EXPECT_EQ(read_bytes(f.library_folder() / library_name), pasteable().at(picture_name))
            << library_name << " should hold " << picture_name;
    }
    if (!c.shown.empty()) {
        EXPECT_TRUE(f.main_picture_is(view_of(pasteable().at(c.shown)))) << c.shown;
    }
    const Text expected_path = c.last_path.empty() ? pasted_picture_path(f.directory.text())
                                                   : text_of(source / c.last_path);
    EXPECT_EQ(f.application.state().dropped_picture_path, expected_path);
    EXPECT_TRUE(f.desktop.boxes.empty());
    EXPECT_EQ(f.application.state().current_picture_index, 0);
}

INSTANTIATE_TEST_SUITE_P(PasteImport, NormalModePaste, testing::ValuesIn(kPasteCases), RowName());

TEST(PasteImport, PictureDataKeptForTheRunIsExactlyThePastedBytes) {
    AppFixture f;
    const ByteBlock& png = pasteable().at("screenshot.png");
    f.application.picture_pasted({{}, png});
    EXPECT_EQ(read_bytes(f.directory.path() / u8"剪贴板图片"), png);
}

TEST(PasteImport, PictureInPictureModeSetsTheInsetAndLeavingItShowsThePasteInTheBase) {
    AppFixture f;
    f.seed_library();
    f.press(Control::选择框图中图);
    const ByteBlock& photo = pasteable().at("photo.jpg");

    f.application.picture_pasted({{}, photo});

    EXPECT_TRUE(f.inset_picture_is(view_of(photo)));
    EXPECT_TRUE(f.main_picture_is(assets::pip_background_picture()));
    EXPECT_EQ(f.window->caption(Control::透明标签图中图), "图中图标题");  // the overlay ran
    EXPECT_EQ(names_in(f.library_folder()).size(), 6u);
    // Leaving the mode reads the pasted picture back from its file.
    f.press(Control::选择框图中图);
    EXPECT_TRUE(f.main_picture_is(view_of(photo)));
    EXPECT_EQ(names_in(f.library_folder()).size(), 6u);
}

// What a paste that takes nothing must leave alone.
struct Untouched {
    std::vector<std::string> library;
    Text dropped_picture_path;
    QImage frame;
};

Untouched untouched(const AppFixture& f) {
    return {names_in(f.library_folder()), f.application.state().dropped_picture_path,
            compose_frame(f.frame)};
}

TEST(PasteImport, NothingToPasteTellsTheUserAndChangesNothing) {
    AppFixture f;
    f.seed_library();
    write_bytes(f.directory / "photo.jpg", assets::advert_picture());
    f.drop({f.directory / "photo.jpg"});
    const Untouched before = untouched(f);

    f.application.picture_pasted({});

    ASSERT_EQ(f.desktop.boxes.size(), 1u);
    EXPECT_EQ(f.desktop.boxes[0].text, "剪贴板里没有图片");
    EXPECT_EQ(f.desktop.boxes[0].caption, kInfoCaption);
    EXPECT_EQ(f.desktop.boxes[0].buttons, MessageButtons::ok);
    const Untouched after = untouched(f);
    EXPECT_EQ(after.library, before.library);
    EXPECT_EQ(after.dropped_picture_path, before.dropped_picture_path);
    EXPECT_TRUE(after.frame == before.frame);
    EXPECT_FALSE(fs::exists(f.directory.path() / u8"剪贴板图片"));
}

TEST(PasteImport, DataThatCannotBeKeptIsReportedAndNeverShowsAnEarlierPaste) {
    AppFixture f;
    f.seed_library();
    f.application.picture_pasted({{}, pasteable().at("photo.jpg")});
    // The file of the first paste gives way to a folder, which a file can never replace.
    const fs::path kept = f.directory.path() / u8"剪贴板图片";
    fs::remove(kept);
    fs::create_directory(kept);
    write_bytes(kept / "inside", std::string("x"));
    const Untouched before = untouched(f);

    f.application.picture_pasted({{}, pasteable().at("other.jpg")});

    ASSERT_EQ(f.desktop.boxes.size(), 1u);
    EXPECT_EQ(f.desktop.boxes[0].caption, "粘贴失败");
    EXPECT_EQ(f.desktop.boxes[0].icon, MessageIcon::error);
    EXPECT_NE(f.desktop.boxes[0].text.find(pasted_picture_path(f.directory.text())), Text::npos);
    const Untouched after = untouched(f);
    EXPECT_EQ(after.library, before.library);
    EXPECT_EQ(after.dropped_picture_path, before.dropped_picture_path);
    EXPECT_TRUE(after.frame == before.frame);
}

}  // namespace
