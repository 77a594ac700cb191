/*
 * Builds the window's standard Qt controls from control-table rows and holds the conversions they
 * need: ICO bytes to an icon, and line breaks between the program's CR LF and Qt's LF. Each make_
 * function creates its widget under `parent` and applies the row's text, colours and alignment.
 * Edit boxes take their colours in the palette's Text and Base roles and labels in WindowText;
 * labels and the check box paint the button face as their background.
 */
#include "ui/control_widgets.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/qt_text.h"

namespace {

// HorizontalAlign::left, and any value the switch does not list, fall through to left alignment;
// every case keeps vertical centring.
Qt::Alignment qt_alignment(HorizontalAlign align) {
    switch (align) {
        case HorizontalAlign::centre:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case HorizontalAlign::right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case HorizontalAlign::left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void paint_as_button_face(QWidget* widget) {
    // The Button role is painted as the background only while auto fill is on.
    widget->setAutoFillBackground(true);
    widget->setBackgroundRole(QPalette::Button);
}

void colour_editor(QWidget* editor, const ControlSpec& row) {
    QPalette palette = editor->palette();
    if (row.text_colour) {
        palette.setColor(QPalette::Text, qcolor(*row.text_colour));
    }
    if (row.background) {
        palette.setColor(QPalette::Base, qcolor(*row.background));
    }
    editor->setPalette(palette);
}

}  // namespace

QIcon icon_from_ico(ByteView bytes) {
    QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QIcon icon;
    // Images that fail to read are skipped, so unreadable bytes give an empty icon.
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (reader.jumpToImage(i)) {
            const QImage image = reader.read();
            if (!image.isNull()) {
                icon.addPixmap(QPixmap::fromImage(image));
            }
        }
    }
    return icon;
}

Text text_with_crlf(const QString& text) {
    QString crlf = text;
    // For example, "a\nb" becomes "a\r\nb".
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text_from_qstring(crlf);
}

QString text_without_crlf(const Text& text) {
    QString lf = qstring_from_text(text);
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lf;
}

QWidget* make_edit_box(const ControlSpec& row, QWidget* parent) {
    if (row.multi_line) {
        auto* editor = new QPlainTextEdit(parent);
        editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // With both scroll bars off and wrapping at the widget's width, the text reflows to fit
        // the box instead of scrolling.
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab moves on to the next control instead of typing a tab into a caption.
        editor->setTabChangesFocus(true);
        editor->setAcceptDrops(false);
        // A QPlainTextEdit takes drops through its viewport, so the viewport has to refuse them as
        // well.
        editor->viewport()->setAcceptDrops(false);
        editor->setPlainText(text_without_crlf(row.text));
        colour_editor(editor, row);
        return editor;
    }
    auto* editor = new QLineEdit(text_without_crlf(row.text), parent);
    editor->setAlignment(qt_alignment(row.align));
    editor->setAcceptDrops(false);
    colour_editor(editor, row);
    return editor;
}

QWidget* make_label(const ControlSpec& row, QWidget* parent) {
    auto* label = new QLabel(qstring_from_text(row.text), parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(false);
    paint_as_button_face(label);
    if (row.text_colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, qcolor(*row.text_colour));
        label->setPalette(palette);
    }
    return label;
}

QWidget* make_button(const ControlSpec& row, QWidget* parent) {
    auto* button = new QPushButton(qstring_from_text(row.text), parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QWidget* make_check_box(const ControlSpec& row, QWidget* parent) {
    auto* box = new QCheckBox(qstring_from_text(row.text), parent);
    box->setChecked(false);
    paint_as_button_face(box);
    QPalette palette = box->palette();
    // The check box text is always black; the row's text colour is not applied to it.
    palette.setColor(QPalette::WindowText, Qt::black);
    box->setPalette(palette);
    return box;
}
