// "设定为当前时间" on fixed dates, through the real window and its overlay.

#include <gtest/gtest.h>

#include "editor/date_fill.h"
#include "support/row_name.h"
#include "support/window_fixture.h"
#include "text/date_time.h"

namespace {

// One clock reading with the editor texts and label captions it should give; name becomes the
// test's suffix through RowName and is what PrintTo shows.
struct DateFillCase {
    const char* name;
    DateTime now;
    const char* month;
    const char* day;
    const char* weekday;
    const char* month_day_label;
    friend void PrintTo(const DateFillCase& row, std::ostream* out) { *out << row.name; }
};

// The expected weekdays are those of the dates: 4 July 2014 a Friday, 25 December 2014 and 31
// December 2015 Thursdays, 6 July 2014 a Sunday; months and days carry no leading zero.
const DateFillCase kDateFillCases[] = {
    {"FridayInJuly", DateTime::from_parts(2014, 7, 4, 13, 5, 9), "7", "4", "五", "7月4日"},
    {"Christmas", DateTime::from_parts(2014, 12, 25, 9, 0, 0), "12", "25", "四", "12月25日"},
    {"MidnightHasNoTimePart", DateTime::from_parts(2014, 7, 6, 0, 0, 0), "7", "6", "日", "7月6日"},
    {"LastSecondOfTheYear", DateTime::from_parts(2015, 12, 31, 23, 59, 59), "12", "31", "四",
     "12月31日"},
};

class DateFill : public ::testing::TestWithParam<DateFillCase> {};

TEST_P(DateFill, FillsMonthDayAndWeekdayFromOneReadingOfTheClock) {
    const DateFillCase& c = GetParam();
    WindowFixture fixture;
    int readings = 0;
    // Counts how often the clock is read; a single reading keeps month, day and weekday from one
    // moment, which matters at 23:59:59 on the last day of a year.
    fill_date_from_clock(fixture.controls, [&] {
        ++readings;
        return c.now;
    });
    EXPECT_EQ(readings, 1);
    EXPECT_EQ(fixture.window->content(Control::编辑框月), c.month);
    EXPECT_EQ(fixture.window->content(Control::编辑框日), c.day);
    EXPECT_EQ(fixture.window->content(Control::编辑框星期), c.weekday);
    EXPECT_EQ(fixture.window->caption(Control::透明标签月日), c.month_day_label);
    // The weekday label is 星期 followed by the weekday editor's text.
    EXPECT_EQ(fixture.window->caption(Control::透明标签星期), Text("星期") + c.weekday);
}

INSTANTIATE_TEST_SUITE_P(Dates, DateFill, ::testing::ValuesIn(kDateFillCases), RowName());

}  // namespace

TEST(DateFill, EachOfTheThreeWritesRefreshesTheOverlay) {
    WindowFixture fixture;
    // Cleared so only the notifications sent by the fill are compared.
    fixture.events.changed.clear();
    fill_date_from_clock(fixture.controls, [] { return DateTime::from_parts(2014, 7, 4); });
    // The order of the writes is checked too: month, then day, then weekday.
    EXPECT_EQ(fixture.events.changed,
              (std::vector<Control>{Control::编辑框月, Control::编辑框日, Control::编辑框星期}));
}

TEST(ExtractBetween, CutsBetweenMarkersOnCharacterBoundaries) {
    struct Case {
        const char* text;
        const char* left;
        const char* right;
        const char* expected;
    };
    // A marker pair with nothing between it, no markers at all, or no right marker each give an
    // empty string.
    const Case cases[] = {
        {"2014年7月4日9时5分3秒", "年", "月", "7"},
        {"2014年7月4日9时5分3秒", "月", "日", "4"},
        {"2014年月4日", "年", "月", ""},
        {"no markers", "年", "月", ""},
        {"2014年7", "年", "月", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(extract_between(c.text, c.left, c.right), c.expected) << c.text;
    }
}

TEST(WeekdayName, NamesEveryDayOfAWeek) {
    const char* expected[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    // Seven days from a Sunday give each weekday once, in the order of expected.
    for (int day = 0; day < 7; ++day) {
        // 6 July 2014 was a Sunday.
        EXPECT_EQ(weekday_name(DateTime::from_parts(2014, 7, 6 + day), true), expected[day]);
    }
}
