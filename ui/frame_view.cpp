#include "ui/frame_view.h"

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
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), surface_(), area);
}
