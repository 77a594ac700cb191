#pragma once
// The frame on screen: it paints exactly the composed surface, nothing of its own, offers the
// window's frame actions on a right click, the Menu key or Shift+F10, and reports a press that
// moves on into a drag. A click or Tab gives it the keyboard focus, so the window's keys act on
// the frame and not on an editor; the mark of that focus is a ring on the page around it, never
// on the frame's own pixels.

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

// How far the focus ring reaches out from the frame, in pixels; the page keeps that much room
// free around the frame, below the tab headers too.
inline constexpr int kFrameFocusRingWidth = 2;

class FocusRing;

class FrameView final : public QWidget {
    Q_OBJECT
  public:
    // `parent` is the page the frame lies on, which also carries its focus ring.
    FrameView(std::function<const QImage&()> surface, QWidget* parent);

    // Called when the left button, pressed on the frame, has moved the desktop's drag distance;
    // a plain click calls nothing.
    void on_drag_started(std::function<void()> start) { start_drag_ = std::move(start); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    std::function<const QImage&()> surface_;
    std::function<void()> start_drag_;
    std::optional<QPoint> pressed_at_;
    // A sibling on the page, which owns it.
    FocusRing* focus_ring_;
};
