#include "ui/frame_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

FrameView::FrameView(std::function<const QImage&()> surface, QWidget* parent)
    : QWidget(parent), surface_(std::move(surface)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The skin restyles standard controls only; the frame draws itself.
    setProperty("skinExempt", true);
    // Its context menu lists the actions the window gives it.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void FrameView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRectF area = event->rect();
    const QImage& surface = surface_();
    // The surface has the screen's pixels: the area's own, not stretched ones.
    const qreal ratio = surface.devicePixelRatio();
    painter.drawImage(area, surface, QRectF(area.topLeft() * ratio, area.size() * ratio));
}

void FrameView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_at_ = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void FrameView::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_at_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - *pressed_at_).manhattanLength() >=
            QApplication::startDragDistance()) {
        pressed_at_.reset();
        if (start_drag_) {
            start_drag_();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void FrameView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_at_.reset();
    }
    QWidget::mouseReleaseEvent(event);
}
