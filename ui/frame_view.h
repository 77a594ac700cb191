#pragma once
// The frame on screen: it paints exactly the composed surface, nothing of its own, and offers
// the window's frame actions on a right click.

#include <QImage>
#include <QWidget>
#include <functional>

class FrameView final : public QWidget {
    Q_OBJECT
  public:
    FrameView(std::function<const QImage&()> surface, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<const QImage&()> surface_;
};
