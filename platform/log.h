#pragma once
// The program's log: lines that say why something did not happen (a picture refused, a library
// not loaded, an update check ended), for the person who asks "why does my picture not show".
// One category per layer; every category is silent until it is turned on, so a user who never
// asks sees nothing and pays for nothing but a check of a flag. On Linux Qt's logging rules turn
// them on (QT_LOGGING_RULES="orvanel.pictures=true", or "orvanel.*=true"); on Windows the
// environment variable ORVANEL_LOG lists them ("orvanel.pictures,orvanel.update", or
// "orvanel.*"), and the lines go to the debugger's output and to the file ORVANEL_LOG_FILE names.

#include <string_view>

#include "text/text.h"

enum class LogCategory { platform, pictures, frame, library, update, render, ui, app, skin };

// "orvanel.pictures" and so on.
std::string_view log_category_name(LogCategory category);

// Whether lines of the category are written: check it first where making the line costs.
bool log_enabled(LogCategory category);

// Writes one line (GB18030, no line break) when the category is on.
void log_line(LogCategory category, std::string_view line);
