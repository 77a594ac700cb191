#include "text/time_to_text.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const Text kParameterError = "时间_到文本() 命令参数填写有误";

const DateTime kMorning = DateTime::from_parts(2014, 7, 4, 9, 5, 3);
const DateTime kMidnight = DateTime::from_parts(2014, 7, 4, 0, 0, 0);
const DateTime kChristmasEvening = DateTime::from_parts(2014, 12, 25, 23, 59, 58);
const DateTime kEarlyYear = DateTime::from_parts(812, 1, 2, 3, 4, 5);

TEST(SplitDateTime, PadsEverythingButTheYear) {
    EXPECT_EQ(split_date_time(kMorning),
              (std::array<Text, 6>{"2014", "07", "04", "09", "05", "03"}));
    EXPECT_EQ(split_date_time(kMidnight),
              (std::array<Text, 6>{"2014", "07", "04", "00", "00", "00"}));
    EXPECT_EQ(split_date_time(kChristmasEvening),
              (std::array<Text, 6>{"2014", "12", "25", "23", "59", "58"}));
    EXPECT_EQ(split_date_time(kEarlyYear),
              (std::array<Text, 6>{"812", "01", "02", "03", "04", "05"}));
}

struct FormatCase {
    const char* name;
    DateTime date_time;
    std::optional<int> style;
    std::optional<int> layout;
    Text expected;
    friend void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }
};

class TimeToText : public testing::TestWithParam<FormatCase> {};

TEST_P(TimeToText, Writes) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(时间_到文本(c.date_time, c.style, c.layout), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLayoutAndStyle, TimeToText,
    testing::Values(FormatCase{"layout0_style0", kMorning, 0, 0, "2014年7月4日9时5分3秒"},
                    FormatCase{"layout0_style1", kMorning, 1, 0, "2014-07-04 09:05:03"},
                    FormatCase{"layout0_style2", kMorning, 2, 0, "2014/07/04 09/05/03"},
                    FormatCase{"layout0_style3", kMorning, 3, 0, "20140704090503"},
                    FormatCase{"layout1_style0", kMorning, 0, 1, "2014年07月04日"},
                    FormatCase{"layout1_style1", kMorning, 1, 1, "2014-07-04"},
                    FormatCase{"layout1_style2", kMorning, 2, 1, "2014/07/04"},
                    FormatCase{"layout1_style3", kMorning, 3, 1, "20140704"},
                    FormatCase{"layout2_style0", kMorning, 0, 2, "07月04日"},
                    FormatCase{"layout2_style1", kMorning, 1, 2, "07-04"},
                    FormatCase{"layout2_style2", kMorning, 2, 2, "07/04"},
                    FormatCase{"layout2_style3", kMorning, 3, 2, "0704"},
                    FormatCase{"layout3_style0", kMorning, 0, 3, "09时05分03秒"},
                    FormatCase{"layout3_style1", kMorning, 1, 3, "09:05:03"},
                    FormatCase{"layout3_style2", kMorning, 2, 3, "09/05/03"},
                    FormatCase{"layout3_style3", kMorning, 3, 3, "090503"},
                    FormatCase{"layout4_style0", kMorning, 0, 4, "09时05分"},
                    FormatCase{"layout4_style1", kMorning, 1, 4, "09:05"},
                    FormatCase{"layout4_style2", kMorning, 2, 4, "09/05"},
                    FormatCase{"layout4_style3", kMorning, 3, 4, "0905"},
                    FormatCase{"layout5_style0", kMorning, 0, 5, "05分03秒"},
                    FormatCase{"layout5_style1", kMorning, 1, 5, "05:03"},
                    FormatCase{"layout5_style2", kMorning, 2, 5, "05/03"},
                    FormatCase{"layout5_style3", kMorning, 3, 5, "0503"}),
    RowName());

INSTANTIATE_TEST_SUITE_P(
    Edges, TimeToText,
    testing::Values(
        FormatCase{"two_digit_values_unchanged", kChristmasEvening, 0, 1, "2014年12月25日"},
        FormatCase{"midnight_layout0_style0_is_the_date", kMidnight, 0, 0, "2014年7月4日"},
        FormatCase{"midnight_layout0_style1", kMidnight, 1, 0, "2014-07-04 00:00:00"},
        FormatCase{"midnight_layout3_style0", kMidnight, 0, 3, "00时00分00秒"},
        FormatCase{"midnight_layout5_style3", kMidnight, 3, 5, "0000"},
        FormatCase{"short_year_not_padded", kEarlyYear, 1, 1, "812-01-02"},
        FormatCase{"left_out_style_and_layout", kMorning, std::nullopt, std::nullopt,
                   "2014年7月4日9时5分3秒"},
        FormatCase{"left_out_style", kMorning, std::nullopt, 1, "2014年07月04日"},
        FormatCase{"left_out_layout", kMorning, 1, std::nullopt, "2014-07-04 09:05:03"},
        FormatCase{"clamped_high", DateTime::from_parts(10000, 6, 1), 1, 0, "9999-12-31 00:00:00"}),
    RowName());

INSTANTIATE_TEST_SUITE_P(
    Errors, TimeToText,
    testing::Values(FormatCase{"layout_6", kMorning, 0, 6, kParameterError},
                    FormatCase{"layout_minus_1", kMorning, 0, -1, kParameterError},
                    FormatCase{"style_4", kMorning, 4, 1, kParameterError},
                    FormatCase{"style_minus_1", kMorning, -1, 1, kParameterError},
                    FormatCase{"style_4_in_layout_0", kMorning, 4, 0, kParameterError},
                    FormatCase{"style_4_left_out_layout", kMorning, 4, std::nullopt,
                               kParameterError},
                    FormatCase{"both_wrong", kMorning, 9, 9, kParameterError}),
    RowName());

TEST(TimeToTextClock, ALeftOutDateTimeIsOneReadingOfTheClock) {
    // The layout 0 style 1 text holds every part, so one reading lies between the readings
    // before and after; a second reading for some parts could not be told apart only across a
    // second boundary, which the loop gives every chance to meet.
    for (int i = 0; i < 2000; ++i) {
        const Text before = 时间_到文本(current_date_time(), 1, 0);
        const Text during = 时间_到文本(std::nullopt, 1, 0);
        const Text after = 时间_到文本(current_date_time(), 1, 0);
        ASSERT_LE(before, during);
        ASSERT_LE(during, after);
    }
}

TEST(TimeToTextClock, TheUpdateCheckFormIsTodaysDate) {
    const Text before = 时间_到文本(current_date_time(), 0, 1);
    const Text today = 时间_到文本(std::nullopt, std::nullopt, 1);
    const Text after = 时间_到文本(current_date_time(), 0, 1);
    EXPECT_TRUE(today == before || today == after) << today;
    EXPECT_EQ(today.size(), std::string("2014年07月04日").size());
}

}  // namespace
