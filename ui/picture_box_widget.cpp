/*
 * Holds at most one decoded picture, repaints when it is replaced or its animation moves to a new
 * frame, and passes a left press to the handler set with on_left_button_pressed.
 */
#include "ui/picture_box_widget.h"

#include <QMouseEvent>
#include <QPainter>

PictureBoxWidget::PictureBoxWidget(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole box itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBoxWidget::set_picture(ByteView bytes) {
    picture_.reset();
    show_picture(::show_picture(bytes, size()));
}

void PictureBoxWidget::show_picture(std::unique_ptr<ShownPicture> picture) {
    picture_ = std::move(picture);
    if (picture_ != nullptr) {
        picture_->on_frame_changed([this] { update(); });
    }
    update();
}

void PictureBoxWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The button face shows wherever the picture is smaller than the box or left empty.
    painter.fillRect(rect(), palette().button());
    if (picture_ != nullptr) {
        painter.drawImage(QPoint(0, 0), picture_->frame());
    }
}

void PictureBoxWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && left_pressed_) {
        left_pressed_();
    }
    QWidget::mousePressEvent(event);
}
