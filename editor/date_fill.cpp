#include "editor/date_fill.h"

#include <array>

#include "text/text_ops.h"

Text extract_between(const Text& text, const Text& left_marker, const Text& right_marker) {
    const int left = find_text(text, left_marker, 1);
    if (left == -1) {
        return {};
    }
    const Text rest = middle_text(text, left + static_cast<int>(left_marker.size()),
                                  static_cast<int>(text.size()));
    const int right = find_text(rest, right_marker, 1);
    if (right == -1) {
        return {};
    }
    return left_text(rest, right - 1);
}

std::string_view weekday_name(const DateTime& date_time, bool date_time_given) {
    static constexpr std::array<const char*, 7> kNames = {"星期日", "星期一", "星期二", "星期三",
                                                          "星期四", "星期五", "星期六"};
    const int weekday = weekday_of(date_time_given ? date_time : current_date_time());
    if (weekday < 1 || weekday > 7) {
        return {};
    }
    return kNames.at(static_cast<std::size_t>(weekday - 1));
}

void fill_date_from_clock(Controls& controls, const Clock& clock) {
    const DateTime now = clock();
    const Text date_text = date_time_to_text(now);
    controls.set_content(Control::编辑框月, extract_between(date_text, "年", "月"));
    controls.set_content(Control::编辑框日, extract_between(date_text, "月", "日"));
    controls.set_content(Control::编辑框星期, right_text(Text(weekday_name(now, true)), 2));
}
