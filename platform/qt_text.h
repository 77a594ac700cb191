#pragma once
// Texts crossing into and out of Qt. Every QString the program shows or reads goes through
// these, so the code page is converted in one place.

#include <QString>

#include "text/text.h"

QString qstring_from_text(const Text& text);
Text text_from_qstring(const QString& string);
