#pragma once
// A local calendar date and time of day in whole seconds, years 100 to 9999.

#include <cstdint>
#include <functional>

#include "text/text.h"

class DateTime {
  public:
    // Values before 1 January 100 00:00:00 clamp to that instant, values after
    // 31 December 9999 00:00:00 to that one. Out-of-range fields (month 13, second 75) roll over
    // as a calendar would before the clamp.
    static DateTime from_parts(int year, int month, int day, int hour = 0, int minute = 0,
                               int second = 0);

    // Seconds since 1 January 100 00:00:00 (proleptic Gregorian calendar).
    std::int64_t seconds() const { return seconds_; }

    friend bool operator==(const DateTime&, const DateTime&) = default;

  private:
    explicit DateTime(std::int64_t seconds) : seconds_(seconds) {}
    std::int64_t seconds_ = 0;
};

int year_of(const DateTime& date_time);
int month_of(const DateTime& date_time);
int day_of(const DateTime& date_time);
int hour_of(const DateTime& date_time);
int minute_of(const DateTime& date_time);
int second_of(const DateTime& date_time);
int weekday_of(const DateTime& date_time);  // 1 = Sunday ... 7 = Saturday

// The local date and time of the system clock, truncated to whole seconds.
DateTime current_date_time();

// Where a routine reads the clock, it takes one of these so that tests can fix the time.
using Clock = std::function<DateTime()>;

// 2014年7月4日13时5分9秒; trailing zero time parts are left out.
Text date_time_to_text(const DateTime& date_time);
