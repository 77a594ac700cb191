// The overlay labels follow the caption editors, with placeholders for an empty headline and
// ticker line and the picture-in-picture title's visibility rule.

#include <gtest/gtest.h>

#include "support/row_name.h"
#include "support/window_fixture.h"

namespace {

// Five editor inputs and the four captions the overlay should show for them.
struct OverlayCase {
    const char* name;
    const char* month;
    const char* day;
    const char* weekday;
    const char* headline;
    const char* ticker;
    const char* month_day_label;
    const char* weekday_label;
    const char* headline_label;
    const char* ticker_label;
    friend void PrintTo(const OverlayCase& row, std::ostream* out) { *out << row.name; }
};

// The rows show that the month and day go in unchecked (2月30日), that a single space counts as text
// and gets no placeholder, that empty editors leave 月日 and 星期 with nothing filled in, and that
// CRLF in the ticker is kept.
const OverlayCase kOverlayCases[] = {
    {"Christmas", "12", "25", "五", "Headline", "Ticker", "12月25日", "星期五", "Headline",
     "Ticker"},
    {"EmptyEditors", "", "", "", "", "", "月日", "星期", kHeadlinePlaceholder,
     kScrollingTitlePlaceholder},
    {"NoDateCheck", "2", "30", "abc", "x", "y", "2月30日", "星期abc", "x", "y"},
    {"OneSpaceIsNotEmpty", "13", " ", "五", " ", " ", "13月 日", "星期五", " ", " "},
    {"TickerLineBreaksAreCopied", "1", "1", "一", "中文 emoji 😀", "a\r\nb", "1月1日", "星期一",
     "中文 emoji 😀", "a\r\nb"},
};

class Overlay : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(Overlay, LabelsFollowTheEditors) {
    const OverlayCase& c = GetParam();
    WindowFixture fixture;
    MainWindow& window = *fixture.window;
    // No refresh is called before the captions are read, so each set_content must bring the labels
    // up to date by itself.
    fixture.controls.set_content(Control::编辑框月, c.month);
    fixture.controls.set_content(Control::编辑框日, c.day);
    fixture.controls.set_content(Control::编辑框星期, c.weekday);
    fixture.controls.set_content(Control::编辑框主标题, c.headline);
    fixture.controls.set_content(Control::编辑框滚动标题, c.ticker);
    EXPECT_EQ(window.caption(Control::透明标签月日), c.month_day_label);
    EXPECT_EQ(window.caption(Control::透明标签星期), c.weekday_label);
    EXPECT_EQ(window.caption(Control::透明标签主标题), c.headline_label);
    EXPECT_EQ(window.caption(Control::透明标签滚动标题), c.ticker_label);
}

INSTANTIATE_TEST_SUITE_P(Cases, Overlay, ::testing::ValuesIn(kOverlayCases), RowName());

}  // namespace

TEST(OverlayPlaceholders, TickerPlaceholderUsesAsciiCommasHeadlineAFullWidthOne) {
    // The ticker placeholder has an ASCII comma and no full-width one; the headline placeholder
    // has a full-width one.
    EXPECT_NE(Text(kScrollingTitlePlaceholder).find(','), Text::npos);
    EXPECT_EQ(Text(kScrollingTitlePlaceholder).find("，"), Text::npos);
    EXPECT_NE(Text(kHeadlinePlaceholder).find("，"), Text::npos);
}

TEST(OverlayPlaceholders, DeletingTheLastHeadlineCharacterBringsThePlaceholderBack) {
    WindowFixture fixture;
    // Going from "A" to empty checks the change back to the placeholder, not just the first draw.
    fixture.controls.set_content(Control::编辑框主标题, "A");
    fixture.controls.set_content(Control::编辑框主标题, "");
    EXPECT_EQ(fixture.window->caption(Control::透明标签主标题), kHeadlinePlaceholder);
}

TEST(OverlayInsetTitle, EmptyTitleKeepsTheLabelWhileItsEditorIsHidden) {
    WindowFixture fixture;
    MainWindow& window = *fixture.window;
    fixture.controls.set_content(Control::编辑框图中图标题, "");
    // With the editor hidden, an empty title leaves the label as it was: first its starting text,
    // later the last title typed.
    EXPECT_EQ(window.caption(Control::透明标签图中图), "阿三进城");

    fixture.controls.set_content(Control::编辑框图中图标题, "现场连线");
    EXPECT_EQ(window.caption(Control::透明标签图中图), "现场连线");
    fixture.controls.set_content(Control::编辑框图中图标题, "");
    EXPECT_EQ(window.caption(Control::透明标签图中图), "现场连线");

    // refresh_overlay is called after set_shown, so the rule is applied again with the editor
    // visible; an empty title then shows the placeholder.
    window.set_shown(Control::编辑框图中图标题, true);
    refresh_overlay(window);
    EXPECT_EQ(window.caption(Control::透明标签图中图), kPictureInPictureTitlePlaceholder);
}
