#pragma once
// The window's fonts. "微软雅黑" and "黑体" are not on Linux desktops: they are mapped to the
// installed CJK fonts that look closest, so every stored font resolves to a real face.

#include <QFont>
#include <thread>

#include "frame/control_table.h"

// Idempotent; the main window registers them before it makes its first font.
void register_font_substitutions();
QFont font_from_spec(const FontSpec& stored);

// Reads the system's font configuration on a thread of its own. Reading it takes a few
// milliseconds of the window's first text and needs nothing of Qt, so started before Qt it is
// done by the time the window makes its first font. Keep the thread until then; it ends when the
// reading does.
[[nodiscard]] std::jthread start_reading_font_configuration();
