#pragma once
// The window's fonts. "微软雅黑" and "黑体" are not on Linux desktops: they are mapped to the
// installed CJK fonts that look closest, so every stored font resolves to a real face.

#include <QFont>

#include "editor/control_table.h"

// Idempotent; the main window registers them before it makes its first font.
void register_font_substitutions();
QFont font_from_spec(const FontSpec& stored);
