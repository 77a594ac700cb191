#include "render/utf8_input.h"

#include <QByteArrayView>

#include "platform/codepage.h"

std::optional<Text> text_from_checked_utf8(std::string_view utf8) {
    if (!QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())).isValidUtf8()) {
        return std::nullopt;
    }
    return text_from_utf8(utf8);
}
