#pragma once
// A picture box that is a widget of its own (the advert and its chat button): its background
// in the button-face colour, its picture stretched over the whole box.

#include <QWidget>
#include <functional>
#include <memory>

#include "pictures/picture_decoder.h"
#include "text/text.h"

class PictureBoxWidget final : public QWidget {
    Q_OBJECT
  public:
    explicit PictureBoxWidget(QWidget* parent);

    void set_picture(ByteView bytes);
    // A picture already decoded for this box's size.
    void show_picture(std::unique_ptr<ShownPicture> picture);
    bool has_picture() const { return picture_ != nullptr; }
    void on_left_button_pressed(std::function<void()> handler) {
        left_pressed_ = std::move(handler);
    }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    std::unique_ptr<ShownPicture> picture_;
    std::function<void()> left_pressed_;
};
