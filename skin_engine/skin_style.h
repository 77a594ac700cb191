#pragma once
// The application style a skin becomes: Fusion underneath, with buttons, edit boxes, group boxes,
// tab headers and check boxes drawn in the skin's colours, radii and gradients.
//
// A widget whose dynamic property "skinExempt" is true, and everything inside it, keeps Fusion's
// drawing and the palette that was in force before the first skin, so controls that paint
// themselves (a picture, a composed frame) look the same with and without a skin. Fonts are
// never touched: the skin makes room for bold tab captions instead of changing any font.

#include <QPalette>
#include <QProxyStyle>

#include "skin_engine/skin_format.h"

namespace skin {

inline constexpr const char* kExemptProperty = "skinExempt";

bool is_exempt(const QWidget* widget);

QPalette palette_of(const Theme& theme);

class SkinStyle : public QProxyStyle {
  public:
    SkinStyle(Theme theme, QPalette palette_before_skin);

    QPalette standardPalette() const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

  private:
    void draw_button_panel(const QStyleOption* option, QPainter* painter) const;
    void draw_edit_panel(const QStyleOption* option, QPainter* painter, bool fill) const;
    void draw_group_frame(const QStyleOption* option, QPainter* painter) const;
    void draw_tab_pane(const QStyleOption* option, QPainter* painter) const;
    bool draw_tab_shape(const QStyleOption* option, QPainter* painter) const;
    void draw_check_indicator(const QStyleOption* option, QPainter* painter) const;

    QColor colour(Colour which) const;
    int size(Size which) const { return theme_.size(which); }

    Theme theme_;
    QPalette palette_before_skin_;
};

}  // namespace skin
