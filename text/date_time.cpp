/*
 * Stores a DateTime as whole seconds since 1 January 100 and converts to and from calendar fields
 * with day-count arithmetic over the proleptic Gregorian calendar, not the C library's. from_parts
 * rolls out-of-range fields over and clamps the result, so every seconds value lies between 0 and
 * kLastInstant. Each field reader splits that count into a day number, offset by kFirstDay, and a
 * second of the day. current_date_time reads the local clock through the C library, and
 * date_time_to_text formats with Chinese unit characters.
 */
#include "text/date_time.h"

#include <time.h>

#include <algorithm>

#include "text/text_ops.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1 March of year 0 shifted to 1 January 1970 (the proleptic Gregorian calendar);
// exact for any year, unlike time_t and the C library, which stop at narrower ranges.
constexpr std::int64_t days_from_civil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Years are counted from March so the leap day falls at the year's end; January and February
    // belong to the year before, so 1 February 2000 is computed in year 1999.
    year -= month <= 2 ? 1 : 0;
    // Floors the division for negative years, so era -1 covers years -400 to -1.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t year_of_era = year - era * 400;
    // Months are counted from March as 0 to February as 11, and 153/5 yields the alternating 31-
    // and 30-day lengths; 1 March gives (0 + 2) / 5 + 0 = 0.
    const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // Traced for 1 January 1970: year 1969, era 4, day_of_year 306, day_of_era 135080, and 4 *
    // 146097 + 135080 - 719468 = 0.
    return era * 146097 + day_of_era - 719468;
}

struct CivilDate {
    int year;
    int month;
    int day;
};

// Inverse of days_from_civil, again with day 0 on 1 January 1970.
CivilDate civil_from_days(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t day_of_era = days - era * 146097;
    // Removes the leap days already passed in the era, giving a year of the era from 0 to 399.
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t month_index = (5 * day_of_year + 2) / 153;
    const int day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
    const int month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
    // The months January and February (indexes 10 and 11) belong to the next civil year.
    const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// Constant-initialised: date-times made during static initialisation must already see them.
constexpr std::int64_t kFirstDay = days_from_civil(100, 1, 1);
constexpr std::int64_t kLastInstant = (days_from_civil(9999, 12, 31) - kFirstDay) * kSecondsPerDay;

// Rounds toward negative infinity for a positive divisor: floor_div(-1, 12) gives 0 - 1 = -1.
std::int64_t floor_div(std::int64_t value, std::int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

CivilDate date_of(const DateTime& date_time) {
    // Seconds are never negative after the clamp in from_parts, so plain division and remainder
    // act as floors here.
    return civil_from_days(kFirstDay + date_time.seconds() / kSecondsPerDay);
}

int second_of_day(const DateTime& date_time) {
    return static_cast<int>(date_time.seconds() % kSecondsPerDay);
}

}  // namespace

DateTime DateTime::from_parts(int year, int month, int day, int hour, int minute, int second) {
    // Month first, so that 13 becomes January of the next year and day 0 the last day of the
    // month before; the time of day then adds as plain seconds.
    const std::int64_t month_index = std::int64_t{month} - 1;
    // Month 13 gives index 12, one whole year and month 1; month 0 gives index -1, year - 1 and
    // month 12.
    const std::int64_t whole_year = year + floor_div(month_index, 12);
    const std::int64_t month_of_year = month_index - floor_div(month_index, 12) * 12 + 1;
    const std::int64_t days =
        days_from_civil(whole_year, month_of_year, 1) + (std::int64_t{day} - 1);
    const std::int64_t seconds = (days - kFirstDay) * kSecondsPerDay + std::int64_t{hour} * 3600 +
                                 std::int64_t{minute} * 60 + second;
    return DateTime(std::clamp<std::int64_t>(seconds, 0, kLastInstant));
}

int year_of(const DateTime& date_time) {
    return date_of(date_time).year;
}
int month_of(const DateTime& date_time) {
    return date_of(date_time).month;
}
int day_of(const DateTime& date_time) {
    return date_of(date_time).day;
}
int hour_of(const DateTime& date_time) {
    return second_of_day(date_time) / 3600;
}
int minute_of(const DateTime& date_time) {
    return second_of_day(date_time) / 60 % 60;
}
int second_of(const DateTime& date_time) {
    return second_of_day(date_time) % 60;
}

int weekday_of(const DateTime& date_time) {
    // 1 January 1970, day 0 of the civil count, was a Thursday (5 in the 1 = Sunday numbering).
    const std::int64_t days = kFirstDay + date_time.seconds() / kSecondsPerDay;
    // Adding 7 lifts a negative remainder for days before 1970; day 0 gives (0 + 7 + 4) % 7 + 1 =
    // 5, Thursday, and day -1 gives 4, Wednesday.
    return static_cast<int>((days % 7 + 7 + 4) % 7) + 1;
}

DateTime current_date_time() {
    const time_t now = time(nullptr);
    struct tm local {};
    if (localtime_r(&now, &local) == nullptr) {
        // A failed localtime_r yields midnight on 1 January 1970.
        return DateTime::from_parts(1970, 1, 1);
    }
    return DateTime::from_parts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
}

Text date_time_to_text(const DateTime& date_time) {
    Text text = integer_to_text(year_of(date_time)) + "年" + integer_to_text(month_of(date_time)) +
                "月" + integer_to_text(day_of(date_time)) + "日";
    const int hour = hour_of(date_time);
    const int minute = minute_of(date_time);
    const int second = second_of(date_time);
    // A nonzero second keeps the hour and minute even when they are zero, as in 0时0分9秒.
    if (second != 0) {
        text += integer_to_text(hour) + "时" + integer_to_text(minute) + "分" +
                integer_to_text(second) + "秒";
    } else if (minute != 0) {
        text += integer_to_text(hour) + "时" + integer_to_text(minute) + "分";
    } else if (hour != 0) {
        text += integer_to_text(hour) + "时";
    }
    return text;
}
