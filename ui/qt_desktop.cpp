/*
 * Answers the program's desktop requests through Qt: message boxes, opening a path or web address
 * with the desktop's handler, the save dialog and a progress dialog. Message boxes and progress
 * dialogs are application-modal, so the rest of the program waits on them. The save dialog opens
 * in the folder last saved into, kept in save_folder_.
 */
#include "ui/qt_desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QUrl>

#include "platform/qt_text.h"

namespace {

// Any value the switch does not return on, none included, gets no icon.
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

class QtProgressWindow final : public ProgressWindow {
  public:
    QtProgressWindow(const Text& title, const Text& label)
        : dialog_(qstring_from_text(label), QStringLiteral("取消"), 0, 0) {
        dialog_.setWindowTitle(qstring_from_text(title));
        dialog_.setWindowModality(Qt::ApplicationModal);
        // Shown at once: whoever asks for one knows the work takes more than a moment.
        dialog_.setMinimumDuration(0);
        // Reaching the maximum neither hides nor resets the dialog; it stays up until its owner
        // destroys it.
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }

    bool advance(int done, int total) override {
        if (dialog_.maximum() != total) {
            dialog_.setMaximum(total);
        }
        // A modal dialog's setValue lets the event loop run: the window repaints and the cancel
        // button is heard.
        dialog_.setValue(done);
        // False once Cancel was pressed, so the caller can stop its work.
        return !dialog_.wasCanceled();
    }

  private:
    QProgressDialog dialog_;
};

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
    // Anything but Ok, Escape's Cancel included, comes back as cancel.
    return box.exec() == QMessageBox::Ok ? MessageAnswer::ok : MessageAnswer::cancel;
}

bool QtDesktop::open_with_default_handler(const Text& path_or_address) {
    const QString target = qstring_from_text(path_or_address);
    // Only http and https addresses go out as web addresses; anything else, such as "notes/a.png",
    // is opened as a local file.
    const bool is_address = target.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                            target.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    return QDesktopServices::openUrl(is_address ? QUrl(target) : QUrl::fromLocalFile(target));
}

std::optional<ChosenFile> QtDesktop::choose_file_to_save(const Text& title,
                                                         const Text& proposed_name,
                                                         std::span<const FileKind> kinds) {
    // On the first call the folder is the user's pictures folder, or the home folder where that is
    // missing or not a directory.
    if (save_folder_.isEmpty()) {
        save_folder_ = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (save_folder_.isEmpty() || !QFileInfo(save_folder_).isDir()) {
            save_folder_ = QDir::homePath();
        }
    }
    QStringList filters;
    for (const FileKind& kind : kinds) {
        filters.append(qstring_from_text(kind.description) + QStringLiteral(" (*.") +
                       QString::fromLatin1(kind.extension) + QStringLiteral(")"));
    }
    // The first kind is offered first; with no kinds the filter string is empty.
    QString selected = filters.value(0);
    // Qt's dialog follows the platform: the desktop's own where the platform theme offers one.
    const QString path =
        QFileDialog::getSaveFileName(nullptr, qstring_from_text(title),
                                     QDir(save_folder_).filePath(qstring_from_text(proposed_name)),
                                     filters.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // The next save dialog opens where this file was chosen.
    save_folder_ = QFileInfo(path).absolutePath();
    // With the filters "PNG (*.png)" and "JPEG (*.jpg)", choosing JPEG gives 1; a filter not in
    // the list gives 0.
    const qsizetype kind = filters.indexOf(selected);
    return ChosenFile{text_from_qstring(path), kind < 0 ? 0 : static_cast<std::size_t>(kind)};
}

std::unique_ptr<ProgressWindow> QtDesktop::show_progress(const Text& title, const Text& label) {
    return std::make_unique<QtProgressWindow>(title, label);
}
