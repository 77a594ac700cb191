#include "platform/qt_text.h"

#include "platform/codepage.h"

QString qstring_from_text(const Text& text) {
    const std::string utf8 = utf8_from_text(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text text_from_qstring(const QString& string) {
    const QByteArray utf8 = string.toUtf8();
    return text_from_utf8(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}
