#pragma once
// The settings file of a program directory marking the update check as declined on a day, so a
// program started there that day never reaches for the network.

#include <filesystem>
#include <optional>

#include "text/date_time.h"

// Writes 更新.ini in `program_directory` (made when missing) in the GB18030 bytes the program
// writes, declined on `day`'s date: today's when left out.
void write_declined_update_check(const std::filesystem::path& program_directory,
                                 std::optional<DateTime> day = std::nullopt);
