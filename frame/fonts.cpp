#include "frame/fonts.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

#include <QStringList>

#include "platform/qt_text.h"

void register_font_substitutions() {
    // Qt's table of substitutes is not guarded: it is written once, so frames can then be
    // composed on several threads at a time.
    static std::once_flag registered;
    std::call_once(registered, [] {
        QFont::insertSubstitutions(QStringLiteral(u"微软雅黑"),
                                   {QStringLiteral("Noto Sans CJK SC")});
        QFont::insertSubstitutions(QStringLiteral(u"黑体"), {QStringLiteral("WenQuanYi Zen Hei"),
                                                             QStringLiteral("Noto Sans CJK SC")});
    });
}

QFont font_from_spec(const FontSpec& stored) {
    // The installed faces that stand for the stored name are asked for directly: looking up the
    // missing name first costs more than everything else that makes the window's fonts.
    const QString family = qstring_from_text(stored.family);
    const QStringList faces = QFont::substitutes(family);
    QFont font;
    font.setFamilies(faces.isEmpty() ? QStringList{family} : faces);
    // The stored height is the character height without internal leading, which is the em size.
    font.setPixelSize(stored.pixel_height);
    font.setBold(true);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

std::jthread start_reading_font_configuration() {
    // Qt takes the configuration read here as the current one; a failed read leaves Qt to try
    // again itself when it first needs fonts.
    return std::jthread([] { FcInit(); });
}
