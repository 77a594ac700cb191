#include "ui/frame_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

// The focus mark: a ring in the palette's highlight colour (a skin's accent under a skin) around
// a rectangle of its parent. Its shape is the ring alone, so it covers nothing inside and clicks
// go through it.
class FocusRing final : public QWidget {
  public:
    explicit FocusRing(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    void surround(const QRect& inner) {
        setGeometry(inner.adjusted(-kFrameFocusRingWidth, -kFrameFocusRingWidth,
                                   kFrameFocusRingWidth, kFrameFocusRingWidth));
        const QRect hole = rect().adjusted(kFrameFocusRingWidth, kFrameFocusRingWidth,
                                           -kFrameFocusRingWidth, -kFrameFocusRingWidth);
        setMask(QRegion(rect()).subtracted(QRegion(hole)));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Highlight));
    }
};

FrameView::FrameView(std::function<const QImage&()> surface, QWidget* parent)
    : QWidget(parent), surface_(std::move(surface)), focus_ring_(new FocusRing(parent)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The skin restyles standard controls only; the frame draws itself.
    setProperty("skinExempt", true);
    // Its context menu lists the actions the window gives it.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // A click or Tab: the frame is the last stop of the window's tab order, so copying, pasting
    // and its menu need no mouse.
    setFocusPolicy(Qt::StrongFocus);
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

void FrameView::keyPressEvent(QKeyEvent* event) {
    const bool menu_key = event->key() == Qt::Key_Menu;
    const bool shift_f10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (!menu_key && !shift_f10) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The menu a right click opens, at the frame's corner rather than wherever the pointer is:
    // a keyboard user may have left it anywhere on the screen.
    const QPoint corner(0, 0);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, corner, mapToGlobal(corner),
                           event->modifiers());
    QCoreApplication::sendEvent(this, &menu);
}

void FrameView::focusInEvent(QFocusEvent* event) {
    focus_ring_->surround(geometry());
    focus_ring_->show();
    QWidget::focusInEvent(event);
}

void FrameView::focusOutEvent(QFocusEvent* event) {
    // A menu opened over the frame, its context menu above all, gives the focus back when it
    // closes: the mark stays meanwhile.
    if (event->reason() != Qt::PopupFocusReason) {
        focus_ring_->hide();
    }
    QWidget::focusOutEvent(event);
}
