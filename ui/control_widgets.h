#pragma once
// The standard controls of the window made from their rows of the control table.

#include <QIcon>
#include <QString>
#include <QWidget>

#include "frame/control_table.h"
#include "frame/qt_values.h"
#include "text/text.h"

// Every image of an ICO file, as one icon.
QIcon icon_from_ico(ByteView bytes);

// Line breaks read as CR LF, as the rest of the program expects; Qt keeps them as LF.
Text text_with_crlf(const QString& text);
QString text_without_crlf(const Text& text);

// Edit boxes (single or multi-line), labels, push buttons and the check box, each with the
// colours, alignment and start text of its row; they accept no drops of their own.
QWidget* make_edit_box(const ControlSpec& row, QWidget* parent);
QWidget* make_label(const ControlSpec& row, QWidget* parent);
QWidget* make_button(const ControlSpec& row, QWidget* parent);
QWidget* make_check_box(const ControlSpec& row, QWidget* parent);
