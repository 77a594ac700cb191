#include "support/declined_update_check.h"

#include <fstream>

#include "text/time_to_text.h"

void write_declined_update_check(const std::filesystem::path& program_directory,
                                 std::optional<DateTime> day) {
    std::filesystem::create_directories(program_directory);
    std::ofstream(program_directory / u8"更新.ini", std::ios::binary)
        << "["
        << "今日更新"
        << "]\r\n"
        << "更新与否"
        << "=" << 时间_到文本(day, std::nullopt, 1) << "\r\n";
}
