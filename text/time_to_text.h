#pragma once
// The padded date-time layouts.

#include <array>
#include <optional>

#include "text/date_time.h"

// Year, then month, day, hour, minute and second brought to at least two digits.
std::array<Text, 6> split_date_time(const DateTime& date_time);

// Layouts 0 to 5 and separator styles 0 to 3; any other value gives the error text
// "时间_到文本() 命令参数填写有误". A left-out date-time reads the clock once.
Text 时间_到文本(std::optional<DateTime> date_time = std::nullopt,
                 std::optional<int> separator_style = std::nullopt,
                 std::optional<int> layout = std::nullopt);
