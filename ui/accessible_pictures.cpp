/*
 * Registers one accessibility factory that matches FrameView and PictureBoxWidget objects by class
 * name and gives each a QAccessibleWidget with the Graphic role; for any other class it returns
 * null.
 */
#include "ui/accessible_pictures.h"

#include <QAccessibleWidget>
#include <mutex>

#include "ui/frame_view.h"
#include "ui/picture_box_widget.h"

namespace {

QAccessibleInterface* picture_interface(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String(FrameView::staticMetaObject.className()) ||
        class_name == QLatin1String(PictureBoxWidget::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

}  // namespace

void install_accessible_pictures() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(picture_interface); });
}
