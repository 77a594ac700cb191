/*
 * Formats a date-time as text in one of six layouts and four separator styles. All six parts come
 * from split_date_time. Style 0 writes them with unit characters through with_units, except that
 * layout 0 goes to date_time_to_text. Styles 1 to 3 join the parts through with_separators, using
 * their row of kStyleSeparators. A layout or style out of range returns the fixed error text.
 */
#include "text/time_to_text.h"

#include "text/text_ops.h"

namespace {

const Text kParameterError = "时间_到文本() 命令参数填写有误";

Text two_digits(int value) {
    const Text digits = integer_to_text(value);
    // A negative count makes repeat_text give no padding: 5 becomes "05", and a three-digit value
    // stays as it is.
    return repeat_text(2 - static_cast<int>(digits.size()), "0") + digits;
}

// The separators of one style: between date parts, between date and time, between time parts.
struct Separators {
    const char* date;
    const char* date_time;
    const char* time;
};

// Styles 1 to 3; style 0 writes unit characters instead of separators.
constexpr Separators kStyleSeparators[] = {
    {"-", " ", ":"},
    {"/", " ", "/"},
    {"", "", ""},
};

Text with_units(const std::array<Text, 6>& parts, int layout) {
    const auto& [year, month, day, hour, minute, second] = parts;
    // Layout 0 never reaches here, because the caller sends it to date_time_to_text; layout 5
    // takes the default.
    switch (layout) {
        case 1:
            return year + "年" + month + "月" + day + "日";
        case 2:
            return month + "月" + day + "日";
        case 3:
            return hour + "时" + minute + "分" + second + "秒";
        case 4:
            return hour + "时" + minute + "分";
        default:
            return minute + "分" + second + "秒";
    }
}

Text with_separators(const std::array<Text, 6>& parts, int layout, const Separators& separators) {
    const auto& [year, month, day, hour, minute, second] = parts;
    const Text date = year + separators.date + month + separators.date + day;
    const Text time = hour + separators.time + minute + separators.time + second;
    switch (layout) {
        case 0:
            return date + separators.date_time + time;
        case 1:
            return date;
        case 2:
            return month + separators.date + day;
        case 3:
            return time;
        case 4:
            return hour + separators.time + minute;
        default:
            return minute + separators.time + second;
    }
}

}  // namespace

std::array<Text, 6> split_date_time(const DateTime& date_time) {
    return {integer_to_text(year_of(date_time)), two_digits(month_of(date_time)),
            two_digits(day_of(date_time)),       two_digits(hour_of(date_time)),
            two_digits(minute_of(date_time)),    two_digits(second_of(date_time))};
}

Text 时间_到文本(std::optional<DateTime> date_time, std::optional<int> separator_style,
                 std::optional<int> layout) {
    // One reading of the clock serves every part, so a call at midnight cannot mix two days.
    const DateTime moment = date_time ? *date_time : current_date_time();
    const std::array<Text, 6> parts = split_date_time(moment);
    const int chosen_layout = layout.value_or(0);
    const int style = separator_style.value_or(0);
    // The checks run after the parts are built, so a bad argument still reads the clock once
    // before the error text is returned.
    if (chosen_layout < 0 || chosen_layout > 5 || style < 0 || style > 3) {
        return kParameterError;
    }
    if (style == 0) {
        return chosen_layout == 0 ? date_time_to_text(moment) : with_units(parts, chosen_layout);
    }
    // Style s uses row s - 1: style 2 with layout 4 joins hour and minute with a slash, as in
    // "09/30".
    return with_separators(parts, chosen_layout, kStyleSeparators[style - 1]);
}
