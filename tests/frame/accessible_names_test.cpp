// The names a screen reader says for the window's controls: an editor is called what its label
// calls it, every control the keyboard reaches has a name of its own.

#include "frame/accessible_names.h"

#include <gtest/gtest.h>

#include <set>

#include "frame/control_table.h"
#include "support/row_name.h"

namespace {

// One row: the test's suffix, a control, and the name a screen reader should say for it.
struct NameCase {
    const char* name;
    Control control;
    Text accessible;
};

class AccessibleName : public testing::TestWithParam<NameCase> {};

TEST_P(AccessibleName, IsTheWordsTheWindowShowsForTheControl) {
    EXPECT_EQ(accessible_name(GetParam().control), GetParam().accessible);
}

// Rows cover editors named by a label before or after them, with no colon in the name, buttons and
// the check box by their captions, the frame and inset by their own names, and a plain label with
// an empty name.
INSTANTIATE_TEST_SUITE_P(
    Controls, AccessibleName,
    testing::Values(NameCase{"HeadlineByItsLabelWithoutTheColon", Control::编辑框主标题, "主标题"},
                    NameCase{"TickerByItsLabel", Control::编辑框滚动标题, "滚动标题"},
                    NameCase{"InsetTitleByItsLabel", Control::编辑框图中图标题, "图中图标题"},
                    NameCase{"MonthByTheLabelAfterIt", Control::编辑框月, "月"},
                    NameCase{"DayByTheLabelAfterIt", Control::编辑框日, "日"},
                    NameCase{"WeekdayByTheLabelBeforeIt", Control::编辑框星期, "星期"},
                    NameCase{"SaveByItsCaption", Control::按钮2, "保存"},
                    NameCase{"CheckBoxByItsCaption", Control::选择框图中图, "图中图模式"},
                    NameCase{"TheFrame", Control::画板1, "新闻画面"},
                    NameCase{"TheInset", Control::图片框图中图, "画中画"},
                    NameCase{"ALabelHasNoNameOfItsOwn", Control::标签5, ""}),
    RowName());

// Only the controls in tab_order are checked: each must have a name, the name must not end in a
// full-width colon, and the set rejects a second control with the same name.
TEST(AccessibleName, EveryControlTheKeyboardReachesHasANameOfItsOwn) {
    std::set<Text> names;
    for (const Control control : tab_order()) {
        const Text name = accessible_name(control);
        EXPECT_FALSE(name.empty()) << control_name(control);
        EXPECT_FALSE(name.ends_with("：")) << control_name(control);
        EXPECT_TRUE(names.insert(name).second) << "two controls called " << name;
    }
}

// The day editor has the description 日期时间; the headline editor has none.
TEST(AccessibleDescription, TellsTheDatePartsApartFromOtherEditors) {
    EXPECT_EQ(accessible_description(Control::编辑框日), "日期时间");
    EXPECT_EQ(accessible_description(Control::编辑框主标题), "");
}

}  // namespace
