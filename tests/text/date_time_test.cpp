#include "text/date_time.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <time.h>

#include <string>

namespace {

struct Parts {
    int year, month, day, hour, minute, second;
};

void expect_parts(const DateTime& date_time, const Parts& parts) {
    EXPECT_EQ(year_of(date_time), parts.year);
    EXPECT_EQ(month_of(date_time), parts.month);
    EXPECT_EQ(day_of(date_time), parts.day);
    EXPECT_EQ(hour_of(date_time), parts.hour);
    EXPECT_EQ(minute_of(date_time), parts.minute);
    EXPECT_EQ(second_of(date_time), parts.second);
}

struct NormaliseCase {
    const char* name;
    Parts given;
    Parts expected;
    friend void PrintTo(const NormaliseCase& row, std::ostream* out) { *out << row.name; }
};

class FromParts : public testing::TestWithParam<NormaliseCase> {};

TEST_P(FromParts, RollsOverThenClamps) {
    const Parts& p = GetParam().given;
    expect_parts(DateTime::from_parts(p.year, p.month, p.day, p.hour, p.minute, p.second),
                 GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FromParts,
    testing::Values(
        NormaliseCase{"ordinary", {2014, 7, 4, 13, 5, 9}, {2014, 7, 4, 13, 5, 9}},
        NormaliseCase{"first_instant", {100, 1, 1, 0, 0, 0}, {100, 1, 1, 0, 0, 0}},
        NormaliseCase{"before_range", {99, 12, 31, 23, 59, 59}, {100, 1, 1, 0, 0, 0}},
        NormaliseCase{"far_before_range", {-4000, 1, 1, 0, 0, 0}, {100, 1, 1, 0, 0, 0}},
        NormaliseCase{"last_instant", {9999, 12, 31, 0, 0, 0}, {9999, 12, 31, 0, 0, 0}},
        NormaliseCase{"after_last_instant", {9999, 12, 31, 0, 0, 1}, {9999, 12, 31, 0, 0, 0}},
        NormaliseCase{"far_after_range", {12000, 5, 5, 5, 5, 5}, {9999, 12, 31, 0, 0, 0}},
        NormaliseCase{"month_13", {2014, 13, 1, 0, 0, 0}, {2015, 1, 1, 0, 0, 0}},
        NormaliseCase{"month_0", {2014, 0, 1, 0, 0, 0}, {2013, 12, 1, 0, 0, 0}},
        NormaliseCase{"month_minus_13", {2014, -13, 1, 0, 0, 0}, {2012, 11, 1, 0, 0, 0}},
        NormaliseCase{"day_0", {2014, 3, 0, 0, 0, 0}, {2014, 2, 28, 0, 0, 0}},
        NormaliseCase{"february_29_leap", {2000, 2, 29, 0, 0, 0}, {2000, 2, 29, 0, 0, 0}},
        NormaliseCase{"february_29_no_leap", {1900, 2, 29, 0, 0, 0}, {1900, 3, 1, 0, 0, 0}},
        NormaliseCase{"second_75", {2014, 12, 31, 23, 59, 75}, {2015, 1, 1, 0, 0, 15}},
        NormaliseCase{"negative_hour", {2014, 7, 4, -1, 0, 0}, {2014, 7, 3, 23, 0, 0}},
        NormaliseCase{"year_below_1000", {999, 6, 15, 1, 2, 3}, {999, 6, 15, 1, 2, 3}}),
    RowName());

TEST(DateTimeOrder, SecondsCountFromTheFirstInstant) {
    EXPECT_EQ(DateTime::from_parts(100, 1, 1).seconds(), 0);
    EXPECT_EQ(DateTime::from_parts(100, 1, 2, 0, 0, 1).seconds(), 86401);
    EXPECT_EQ(DateTime::from_parts(2014, 7, 4, 13, 5, 9),
              DateTime::from_parts(2014, 7, 4, 13, 5, 9));
    EXPECT_FALSE(DateTime::from_parts(2014, 7, 4) == DateTime::from_parts(2014, 7, 5));
}

struct WeekdayCase {
    const char* name;
    int year, month, day;
    int weekday;
    friend void PrintTo(const WeekdayCase& row, std::ostream* out) { *out << row.name; }
};

class Weekday : public testing::TestWithParam<WeekdayCase> {};

TEST_P(Weekday, OneIsSunday) {
    const WeekdayCase& c = GetParam();
    EXPECT_EQ(weekday_of(DateTime::from_parts(c.year, c.month, c.day, 23, 59, 59)), c.weekday);
}

INSTANTIATE_TEST_SUITE_P(Cases, Weekday,
                         testing::Values(WeekdayCase{"friday_2014_07_04", 2014, 7, 4, 6},
                                         WeekdayCase{"sunday_2014_07_06", 2014, 7, 6, 1},
                                         WeekdayCase{"saturday_2014_07_05", 2014, 7, 5, 7},
                                         WeekdayCase{"thursday_1970_01_01", 1970, 1, 1, 5},
                                         WeekdayCase{"saturday_2000_01_01", 2000, 1, 1, 7},
                                         WeekdayCase{"friday_0100_01_01", 100, 1, 1, 6},
                                         WeekdayCase{"friday_9999_12_31", 9999, 12, 31, 6},
                                         WeekdayCase{"monday_1900_01_01", 1900, 1, 1, 2}),
                         RowName());

struct TextCase {
    const char* name;
    Parts given;
    Text expected;
    friend void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }
};

class DateTimeText : public testing::TestWithParam<TextCase> {};

TEST_P(DateTimeText, TrailingZeroTimePartsAreLeftOut) {
    const Parts& p = GetParam().given;
    EXPECT_EQ(
        date_time_to_text(DateTime::from_parts(p.year, p.month, p.day, p.hour, p.minute, p.second)),
        GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeText,
    testing::Values(
        TextCase{"full", {2014, 7, 4, 13, 5, 9}, "2014年7月4日13时5分9秒"},
        TextCase{"no_second", {2014, 7, 4, 13, 5, 0}, "2014年7月4日13时5分"},
        TextCase{"hour_only", {2014, 7, 4, 13, 0, 0}, "2014年7月4日13时"},
        TextCase{"midnight", {2014, 7, 4, 0, 0, 0}, "2014年7月4日"},
        TextCase{"hour_zero_minute", {2014, 7, 4, 0, 5, 0}, "2014年7月4日0时5分"},
        TextCase{"hour_zero_second", {2014, 7, 4, 0, 0, 9}, "2014年7月4日0时0分9秒"},
        TextCase{"two_digit_fields", {2014, 12, 25, 23, 59, 59}, "2014年12月25日23时59分59秒"},
        TextCase{"clamped_low", {50, 1, 1, 12, 0, 0}, "100年1月1日"},
        TextCase{"clamped_high", {10000, 1, 1, 12, 0, 0}, "9999年12月31日"}),
    RowName());

TEST(CurrentDateTime, IsTheLocalClockInWholeSeconds) {
    const time_t before = time(nullptr);
    const DateTime now = current_date_time();
    const time_t after = time(nullptr);
    const auto as_date_time = [](time_t at) {
        struct tm local {};
        localtime_r(&at, &local);
        return DateTime::from_parts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                    local.tm_hour, local.tm_min, local.tm_sec);
    };
    EXPECT_GE(now.seconds(), as_date_time(before).seconds());
    EXPECT_LE(now.seconds(), as_date_time(after).seconds());
}

}  // namespace
