#pragma once
// The frame on screen: it paints exactly the composed surface, nothing of its own, offers the
// window's frame actions on a right click, and reports a press that moves on into a drag.

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

class FrameView final : public QWidget {
    Q_OBJECT
  public:
    FrameView(std::function<const QImage&()> surface, QWidget* parent);

    // Called when the left button, pressed on the frame, has moved the desktop's drag distance;
    // a plain click calls nothing.
    void on_drag_started(std::function<void()> start) { start_drag_ = std::move(start); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::function<const QImage&()> surface_;
    std::function<void()> start_drag_;
    std::optional<QPoint> pressed_at_;
};
