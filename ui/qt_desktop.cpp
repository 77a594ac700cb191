#include "ui/qt_desktop.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "platform/qt_text.h"

namespace {

QMessageBox::Icon qt_icon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::information:
            return QMessageBox::Information;
        case MessageIcon::error:
            return QMessageBox::Critical;
        case MessageIcon::none:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MessageAnswer QtDesktop::message_box(const Text& text, const Text& caption, MessageButtons buttons,
                                     MessageIcon icon) {
    QMessageBox box(qt_icon(icon), qstring_from_text(caption), qstring_from_text(text));
    box.setWindowModality(Qt::ApplicationModal);
    if (buttons == MessageButtons::ok_cancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    return box.exec() == QMessageBox::Ok ? MessageAnswer::ok : MessageAnswer::cancel;
}

bool QtDesktop::open_with_default_handler(const Text& path_or_address) {
    const QString target = qstring_from_text(path_or_address);
    const bool is_address = target.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                            target.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    return QDesktopServices::openUrl(is_address ? QUrl(target) : QUrl::fromLocalFile(target));
}
