#pragma once
// The fatal error box: caption "错误", the error icon, and the text
// "运行时出错!" CR LF CR LF "错误信息：" message CR LF. The caller then runs the exit routine and
// ends the process with exit status -1.

#include "platform/desktop.h"
#include "text/text.h"

Text fatal_error_text(const Text& message);
void show_fatal_error(Desktop& desktop, const Text& message);

inline constexpr int kFatalExitStatus = -1;
