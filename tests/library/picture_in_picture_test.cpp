// Switching picture-in-picture mode with its check box: what each mode shows and allows, and
// which base picture comes back when the mode is left.

#include <gtest/gtest.h>

#include <functional>

#include "assets/builtin_pictures.h"
#include "support/app_fixture.h"
#include "support/row_name.h"

namespace fs = std::filesystem;

namespace {

// These four controls belong to the inset. expect_mode requires each of them to be shown exactly
// when the mode is on.
const Control kInsetControls[] = {Control::透明标签图中图, Control::图片框图中图,
                                  Control::标签图中图, Control::编辑框图中图标题};

// Checks everything the mode changes in the window. The check box caption names the mode a press
// would switch to, so it reads "回大图模式" while on. The previous and next buttons are enabled only
// while the mode is off.
void expect_mode(AppFixture& f, bool on) {
    EXPECT_EQ(f.window->checked(Control::选择框图中图), on);
    EXPECT_EQ(f.window->caption(Control::选择框图中图), on ? "回大图模式" : "图中图模式");
    for (const Control control : kInsetControls) {
        EXPECT_EQ(f.window->shown(control), on) << control_name(control);
    }
    EXPECT_EQ(f.window->enabled(Control::按钮下一张), !on);
    EXPECT_EQ(f.window->enabled(Control::按钮上一张), !on);
}

// Nothing has been dropped here, yet the first switch already shows the built-in studio background
// in the main box and the built-in inset picture. The title is read before the press so it can be
// compared afterwards.
TEST(PictureInPicture, FirstSwitchOnShowsTheStudioBackgroundAndTheInsetWithoutRefreshing) {
    AppFixture f;
    const Text title = f.window->caption(Control::透明标签图中图);
    f.press(Control::选择框图中图);
    expect_mode(f, true);
    EXPECT_TRUE(f.main_picture_is(assets::pip_background_picture()));
    EXPECT_TRUE(f.inset_picture_is(assets::inset_picture()));
    EXPECT_EQ(f.window->caption(Control::透明标签图中图), title);  // the overlay did not run
}

// What happens before switching on and off once; the picture the base box shows afterwards.
struct ReturnCase {
    const char* name;
    std::function<void(AppFixture&)> before;
    std::function<ByteBlock()> base_afterwards;  // empty: no picture
    friend void PrintTo(const ReturnCase& row, std::ostream* out) { *out << row.name; }
};

void drop_photo(AppFixture& f) {
    write_bytes(f.directory / "photo.jpg", assets::studio_picture());
    f.drop({f.directory / "photo.jpg"});
}

// Each row runs its steps, then the test switches the mode on and off. Browsing alone never
// becomes the picture to restore. A drop is restored even after browsing. The dropped path is read
// again when leaving, so a rewritten file shows its new bytes and a removed file leaves the box
// empty.
const ReturnCase kReturnCases[] = {
    {"NothingDroppedGivesDefaultPicture6", [](AppFixture&) {},
     [] { return block_of(assets::default_picture_6()); }},
    {"BrowsedPictureIsNotRestored",
     [](AppFixture& f) {
         f.seed_library();
         f.press(Control::按钮下一张);
         f.press(Control::按钮下一张);
     },
     [] { return block_of(assets::default_picture_6()); }},
    {"DroppedPictureComesBackAfterBrowsing",
     [](AppFixture& f) {
         f.seed_library();
         drop_photo(f);
         f.press(Control::按钮下一张);
     },
     [] { return block_of(assets::studio_picture()); }},
    {"DroppedPictureIsReadAgainFromDisk",
     [](AppFixture& f) {
         // Rewriting the same path after the drop separates "the bytes seen at drop time" from
         // "the file read again on leaving".
         drop_photo(f);
         write_bytes(f.directory / "photo.jpg", assets::advert_picture());
     },
     [] { return block_of(assets::advert_picture()); }},
    {"DroppedFileGoneLeavesTheBoxEmpty",
     [](AppFixture& f) {
         drop_photo(f);
         fs::remove(f.directory / "photo.jpg");
     },
     [] { return ByteBlock{}; }},
};

class LeavingTheMode : public testing::TestWithParam<ReturnCase> {};

// Two presses switch the mode on and then off. Checking the controls first confirms they are back
// to the normal mode before the picture is judged.
TEST_P(LeavingTheMode, ShowsTheLastDroppedFileOrDefaultPicture6) {
    const ReturnCase& c = GetParam();
    AppFixture f;
    c.before(f);
    f.press(Control::选择框图中图);
    f.press(Control::选择框图中图);
    expect_mode(f, false);
    const ByteBlock base = c.base_afterwards();
    // An empty block stands for "no picture at all", because a vanished dropped file does not fall
    // back to default picture 6.
    if (base.empty()) {
        EXPECT_FALSE(f.window->has_picture(Control::图片框主图));
    } else {
        EXPECT_TRUE(f.main_picture_is(view_of(base)));
    }
}

INSTANTIATE_TEST_SUITE_P(PictureInPicture, LeavingTheMode, testing::ValuesIn(kReturnCases),
                         RowName());

// The drop made while in the mode goes to the inset, yet on leaving it counts as the last dropped
// file and fills the base box.
TEST(PictureInPicture, InsetDroppedInTheModeBecomesTheBasePictureWhenLeaving) {
    AppFixture f;
    f.press(Control::选择框图中图);
    write_bytes(f.directory / "inset.jpg", assets::advert_picture());
    f.drop({f.directory / "inset.jpg"});
    f.press(Control::选择框图中图);
    EXPECT_TRUE(f.main_picture_is(assets::advert_picture()));
}

// The typed title must still be on the inset caption after switching off. After switching back on,
// the title editor, the caption and the inset picture must all be unchanged.
TEST(PictureInPicture, InsetAndItsTitleSurviveSwitchingOffAndOn) {
    AppFixture f;
    f.press(Control::选择框图中图);
    write_bytes(f.directory / "inset.jpg", assets::advert_picture());
    f.drop({f.directory / "inset.jpg"});
    f.controls.set_content(Control::编辑框图中图标题, "现场连线");
    f.press(Control::选择框图中图);
    EXPECT_EQ(f.window->caption(Control::透明标签图中图), "现场连线");
    f.press(Control::选择框图中图);
    expect_mode(f, true);
    EXPECT_EQ(f.window->content(Control::编辑框图中图标题), "现场连线");
    EXPECT_EQ(f.window->caption(Control::透明标签图中图), "现场连线");
    EXPECT_TRUE(f.inset_picture_is(assets::advert_picture()));
}

// With the seeded library, one press of next makes the browsing index 1. A round trip through the
// mode must keep that index and must not add to the six seeded files.
TEST(PictureInPicture, SwitchingLeavesTheLibraryAndTheBrowsingNumberAlone) {
    AppFixture f;
    f.seed_library();
    f.press(Control::按钮下一张);
    f.press(Control::选择框图中图);
    f.press(Control::选择框图中图);
    EXPECT_EQ(f.application.state().current_picture_index, 1);
    EXPECT_EQ(names_in(f.library_folder()).size(), 6u);
}

}  // namespace
