#pragma once
// "设定为当前时间": the month, day and weekday editors filled from the clock.

#include <string_view>

#include "frame/controls.h"
#include "text/date_time.h"

// The part of `text` between the first `left_marker` and the next `right_marker` after it;
// empty when either marker is missing.
Text extract_between(const Text& text, const Text& left_marker, const Text& right_marker);

// "星期日" … "星期六" by weekday_of; the empty text for any other value. Without a given
// date-time, today's.
std::string_view weekday_name(const DateTime& date_time, bool date_time_given);

// Reads the clock once, so the month, the day and the weekday always come from the same instant
// (a press at midnight cannot pair one day's date with the next day's weekday).
void fill_date_from_clock(Controls& controls, const Clock& clock);
