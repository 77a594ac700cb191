/*
 * Paints the application's widgets from a parsed Theme. palette_of turns the theme's colours into
 * a QPalette for the whole application. SkinStyle, a proxy over Qt's Fusion style, paints button
 * panels, edit and plain frames, group boxes, tab panes, north tab headers, tab labels and check
 * boxes from the theme's colours, radii, border width and gradient, and hands every other element
 * to Fusion. A widget inside a subtree marked for is_exempt is drawn wholly by Fusion, and polish
 * gives it back the palette held from before the first skin.
 */
#include "skin_engine/skin_style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace skin {
namespace {

QColor to_qcolor(Rgba c) {
    return QColor(c.r, c.g, c.b, c.a);
}

// Linear blend per channel, alpha included: 0 gives a, 1 gives b, and 0 towards 200 at 0.35 gives
// 0 + 70 + 0.5 = 70.5, truncated to 70.
QColor mix(const QColor& a, const QColor& b, double towards_b) {
    auto channel = [towards_b](int x, int y) {
        return static_cast<int>(x + (y - x) * towards_b + 0.5);
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()), channel(a.alpha(), b.alpha()));
}

// A rectangle whose stroke of `width` pixels lies exactly inside `rect`.
QRectF stroke_rect(const QRect& rect, int width) {
    // A pen is centred on its path, so the path moves in by half the width: a 100×24 rect with
    // width 3 becomes 1.5,1.5 97×21, and the stroke covers exactly 0–100 by 0–24.
    const double half = width / 2.0;
    return QRectF(rect).adjusted(half, half, -half, -half);
}

double fitting_radius(const QRectF& rect, int radius) {
    // Half the shorter side is the ceiling, so opposite corners never overlap: radius 12 on a
    // 21-pixel-high rect becomes 10.5.
    return std::min<double>(radius, std::min(rect.width(), rect.height()) / 2.0);
}

// Rounded at the top only, as a tab header sits on its page.
QPainterPath top_rounded_path(const QRectF& r, double radius) {
    // Climbs the left side, arcs both top corners clockwise and stops at the bottom right without
    // closing, so a stroke leaves the bottom edge undrawn while a fill still closes it.
    QPainterPath path;
    path.moveTo(r.bottomLeft());
    path.lineTo(r.left(), r.top() + radius);
    path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
    path.lineTo(r.right() - radius, r.top());
    path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(r.bottomRight());
    return path;
}

// Flat gives a solid top colour and ignores bottom. The gradient spans r itself, so it fits each
// shape. Glossy stops at 0.49 and 0.5 jump from 35% to 75% of the way to bottom within one percent
// of the height.
QBrush surface(const QRectF& r, Gradient style, const QColor& top, const QColor& bottom) {
    if (style == Gradient::flat) {
        return top;
    }
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, top);
    if (style == Gradient::glossy) {
        // A bright upper half with a crisp step to the body, the classic glass button.
        gradient.setColorAt(0.49, mix(top, bottom, 0.35));
        gradient.setColorAt(0.5, mix(top, bottom, 0.75));
    }
    gradient.setColorAt(1, bottom);
    return gradient;
}

QFont bold_version(QFont font) {
    font.setWeight(QFont::Bold);
    return font;
}

}  // namespace

// Walks up the parent chain, so the property on a container exempts every descendant; a null
// widget is never exempt, so drawing without one is always skinned.
bool is_exempt(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget->property(kExemptProperty).toBool()) {
            return true;
        }
    }
    return false;
}

// All groups are set first and the disabled group is overridden afterwards; in the other order the
// All pass would erase the disabled colours.
QPalette palette_of(const Theme& theme) {
    auto c = [&theme](Colour which) { return to_qcolor(theme.colour(which)); };
    const QColor border = c(Colour::button_border);

    QPalette palette;
    auto set = [&palette](QPalette::ColorRole role, const QColor& colour) {
        palette.setColor(QPalette::All, role, colour);
    };
    set(QPalette::Window, c(Colour::window));
    set(QPalette::WindowText, c(Colour::window_text));
    set(QPalette::Base, c(Colour::base));
    set(QPalette::AlternateBase, mix(c(Colour::base), c(Colour::window), 0.5));
    set(QPalette::Text, c(Colour::text));
    // The button face is the dialog colour, as on the desktops this program comes from: widgets
    // painted "in the button-face colour" then sit flush on the window. Buttons themselves are
    // drawn from the skin's own gradient.
    set(QPalette::Button, c(Colour::window));
    set(QPalette::ButtonText, c(Colour::button_text));
    set(QPalette::BrightText, Qt::white);
    set(QPalette::Light, c(Colour::button_top).lighter(110));
    set(QPalette::Midlight, c(Colour::button_top));
    set(QPalette::Mid, border);
    set(QPalette::Dark, border.darker(130));
    set(QPalette::Shadow, border.darker(220));
    set(QPalette::Highlight, c(Colour::accent));
    set(QPalette::HighlightedText, c(Colour::highlighted_text));
    set(QPalette::Link, c(Colour::accent));
    set(QPalette::LinkVisited, c(Colour::accent).darker(130));
    set(QPalette::ToolTipBase, c(Colour::base));
    set(QPalette::ToolTipText, c(Colour::text));
    set(QPalette::PlaceholderText, c(Colour::disabled_text));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, c(Colour::disabled_text));
    }
    // Disabled selection is the accent 60% of the way to the window colour, the same dimming used
    // for disabled check boxes.
    palette.setColor(QPalette::Disabled, QPalette::Highlight,
                     mix(c(Colour::accent), c(Colour::window), 0.6));
    return palette;
}

SkinStyle::SkinStyle(Theme theme, QPalette palette_before_skin)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))),
      theme_(std::move(theme)),
      palette_before_skin_(std::move(palette_before_skin)) {}

QColor SkinStyle::colour(Colour which) const {
    return to_qcolor(theme_.colour(which));
}

QPalette SkinStyle::standardPalette() const {
    return palette_of(theme_);
}

// Base polish runs first so Fusion's own setup stays; the exempt branch only replaces the palette.
void SkinStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    if (is_exempt(widget)) {
        // Roles the program set on the widget win; every other role stays as before any skin.
        // Each role is set explicitly, so the skin's application palette never reaches it.
        const QPalette own = widget->palette();
        QPalette kept;
        // Every group and role is filled, so the widget ends with every role explicitly set. A
        // widget that set only Base keeps its Base and takes every other role from
        // palette_before_skin_.
        for (int g = 0; g < QPalette::NColorGroups; ++g) {
            const auto group = static_cast<QPalette::ColorGroup>(g);
            for (int r = 0; r < QPalette::NColorRoles; ++r) {
                const auto role = static_cast<QPalette::ColorRole>(r);
                kept.setBrush(group, role,
                              own.isBrushSet(group, role)
                                  ? own.brush(group, role)
                                  : palette_before_skin_.brush(group, role));
            }
        }
        widget->setPalette(kept);
    }
}

// Handled elements return straight after drawing; only other elements and exempt widgets reach
// Fusion.
void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
    if (!is_exempt(widget)) {
        switch (element) {
            case PE_PanelButtonCommand:
                return draw_button_panel(option, painter);
            case PE_PanelLineEdit: {
                const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
                // A frameless line edit (lineWidth 0) gets only its Base fill, with no border or
                // rounding.
                if (frame != nullptr && frame->lineWidth <= 0) {
                    painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
                    return;
                }
                return draw_edit_panel(option, painter, true);
            }
            case PE_FrameLineEdit:
            case PE_Frame:
                return draw_edit_panel(option, painter, false);
            case PE_FrameGroupBox:
                return draw_group_frame(option, painter);
            case PE_FrameTabWidget:
                return draw_tab_pane(option, painter);
            case PE_IndicatorCheckBox:
                return draw_check_indicator(option, painter);
            default:
                break;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    if (!is_exempt(widget)) {
        // draw_tab_shape returns false for tabs not on a rounded north bar, which then fall
        // through to Fusion.
        if (element == CE_TabBarTabShape && draw_tab_shape(option, painter)) {
            return;
        }
        if (element == CE_TabBarTabLabel) {
            if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
                // A copy, so the caller's option is untouched: only WindowText changes,
                // window_text for the selected tab and tab_text for the others. The painter's
                // save/restore keeps the bold font from reaching later drawing.
                QStyleOptionTab recoloured(*tab);
                const bool selected = tab->state & State_Selected;
                recoloured.palette.setColor(QPalette::WindowText, selected
                                                                      ? colour(Colour::window_text)
                                                                      : colour(Colour::tab_text));
                painter->save();
                if (theme_.bold_tabs) {
                    painter->setFont(bold_version(painter->font()));
                }
                QProxyStyle::drawControl(element, &recoloured, painter, widget);
                painter->restore();
                return;
            }
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize SkinStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    // Only tab headers under a bold-tabs skin grow; exempt widgets, drawn at normal weight by
    // Fusion, keep Fusion's size.
    if (type != CT_TabBarTab || !theme_.bold_tabs || is_exempt(widget)) {
        return result;
    }
    if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
        // Bold captions are wider; the header grows so they are never cut short.
        const QFont normal = widget != nullptr ? widget->font() : QApplication::font();
        // The caption's extra width in bold: 40 pixels normal and 44 bold add 4. West and east
        // bars grow in height instead; a negative difference adds nothing.
        const int extra = QFontMetrics(bold_version(normal)).horizontalAdvance(tab->text) -
                          QFontMetrics(normal).horizontalAdvance(tab->text);
        const bool vertical =
            tab->shape == QTabBar::RoundedWest || tab->shape == QTabBar::RoundedEast ||
            tab->shape == QTabBar::TriangularWest || tab->shape == QTabBar::TriangularEast;
        (vertical ? result.rheight() : result.rwidth()) += std::max(0, extra);
    }
    return result;
}

// One fill is chosen in priority order: disabled, pressed (sunken or checked), hovered, normal.
// Disabled dims fill 60% and border 50% towards the window colour; the accent border for focus or
// the default button applies only when enabled.
void SkinStyle::draw_button_panel(const QStyleOption* option, QPainter* painter) const {
    const int width = size(Size::border_width);
    const QRectF r = stroke_rect(option->rect, width);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const bool enabled = option->state & State_Enabled;
    const bool pressed = option->state & (State_Sunken | State_On);
    const bool hovered = option->state & State_MouseOver;
    const bool emphasised =
        (option->state & State_HasFocus) ||
        (button != nullptr && (button->features & QStyleOptionButton::DefaultButton));

    QBrush fill;
    QColor border = colour(Colour::button_border);
    if (!enabled) {
        fill = mix(colour(Colour::button_bottom), colour(Colour::window), 0.6);
        border = mix(border, colour(Colour::window), 0.5);
    } else if (pressed) {
        fill = colour(Colour::pressed);
    } else if (hovered) {
        fill = surface(r, theme_.gradient, colour(Colour::hover_top), colour(Colour::hover_bottom));
    } else {
        fill =
            surface(r, theme_.gradient, colour(Colour::button_top), colour(Colour::button_bottom));
    }
    if (enabled && emphasised) {
        border = colour(Colour::accent);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(border, width));
    painter->setBrush(fill);
    // Fitted after the inset: radius 12 on a 24-pixel-high button with border 1 gives r 23 high
    // and a radius of 11.5.
    const double radius = fitting_radius(r, size(Size::button_radius));
    painter->drawRoundedRect(r, radius, radius);
    painter->restore();
}

// fill is true for single-line edits, which take the theme's border width, edit radius, Base fill
// and accent focus ring; the others stay square, one pixel wide and hollow.
void SkinStyle::draw_edit_panel(const QStyleOption* option, QPainter* painter, bool fill) const {
    const bool enabled = option->state & State_Enabled;
    const bool focused = option->state & State_HasFocus;
    // Plain frames (text areas, frames around lists) are one pixel; the focus ring only marks
    // single-line boxes, whose frame Qt repaints when the focus moves.
    const int width = fill ? size(Size::border_width) : 1;
    const int radius = fill ? size(Size::edit_radius) : 0;
    QColor border = colour(Colour::edit_border);
    if (!enabled) {
        border = mix(border, colour(Colour::window), 0.5);
    } else if (focused && fill) {
        border = colour(Colour::accent);
    }
    const QRectF r = stroke_rect(option->rect, width);
    painter->save();
    // Antialiasing only when rounded; a square outline, placed on pixel centres by stroke_rect,
    // stays sharp without it.
    painter->setRenderHint(QPainter::Antialiasing, radius > 0);
    painter->setPen(QPen(border, width));
    painter->setBrush(fill ? option->palette.brush(QPalette::Base) : QBrush(Qt::NoBrush));
    const double fitted = fitting_radius(r, radius);
    painter->drawRoundedRect(r, fitted, fitted);
    painter->restore();
}

// Group boxes ignore border_width: always one pixel in group_border, rounded by group_radius.
void SkinStyle::draw_group_frame(const QStyleOption* option, QPainter* painter) const {
    const QRectF r = stroke_rect(option->rect, 1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(colour(Colour::group_border), 1));
    painter->setBrush(Qt::NoBrush);
    const double radius = fitting_radius(r, size(Size::group_radius));
    painter->drawRoundedRect(r, radius, radius);
    painter->restore();
}

// Filled with tab_selected, the selected header's colour, so that header and its page read as one
// surface.
void SkinStyle::draw_tab_pane(const QStyleOption* option, QPainter* painter) const {
    painter->save();
    painter->setPen(QPen(colour(Colour::group_border), 1));
    painter->setBrush(colour(Colour::tab_selected));
    painter->drawRect(stroke_rect(option->rect, 1));
    painter->restore();
}

bool SkinStyle::draw_tab_shape(const QStyleOption* option, QPainter* painter) const {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (tab == nullptr || tab->shape != QTabBar::RoundedNorth) {
        return false;
    }
    const bool selected = tab->state & State_Selected;
    const bool hovered = (tab->state & State_MouseOver) && (tab->state & State_Enabled);
    QRect area = tab->rect;
    if (!selected) {
        area.adjust(0, 2, 0, 0);  // unselected headers sit lower, behind the chosen one
    }
    // For an 80×24 tab at 0,0: selected gives 0.5,0.5 79×24, reaching half a pixel below onto the
    // pane's top line; unselected, first lowered to 0,2 80×22, gives 0.5,2.5 79×21.
    const QRectF r = QRectF(area).adjusted(0.5, 0.5, -0.5, selected ? 0.5 : -0.5);
    const QPainterPath path = top_rounded_path(r, fitting_radius(r, size(Size::tab_radius)));

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected) {
        painter->fillPath(path, colour(Colour::tab_selected));
        painter->save();
        painter->setClipPath(path);
        // A 3-pixel accent band clipped to the path so it follows the rounded corners; the inner
        // restore drops the clip before the outline is stroked.
        painter->fillRect(QRectF(r.left(), r.top(), r.width(), 3), colour(Colour::accent));
        painter->restore();
    } else {
        const QColor top = hovered ? colour(Colour::hover_top) : colour(Colour::tab_top);
        const QColor bottom = hovered ? colour(Colour::hover_bottom) : colour(Colour::tab_bottom);
        painter->fillPath(path, surface(r, theme_.gradient, top, bottom));
    }
    painter->setPen(QPen(colour(Colour::group_border), 1));
    painter->drawPath(path);
    // The path is open at the bottom, so only unselected headers are closed off; the selected one
    // stays open towards its page.
    if (!selected) {
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    painter->restore();
    return true;
}

// The radius is the edit radius capped at 3. Checked or partly checked boxes take the accent fill
// with a slightly darker outline; empty ones take Base and the edit border, which turns accent on
// hover when enabled.
void SkinStyle::draw_check_indicator(const QStyleOption* option, QPainter* painter) const {
    const bool enabled = option->state & State_Enabled;
    const bool on = option->state & State_On;
    const bool partly = option->state & State_NoChange;
    const bool hovered = option->state & State_MouseOver;
    const QColor accent =
        enabled ? colour(Colour::accent) : mix(colour(Colour::accent), colour(Colour::window), 0.6);

    const QRectF r = stroke_rect(option->rect, 1);
    const double radius = fitting_radius(r, std::min(3, static_cast<int>(size(Size::edit_radius))));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (on || partly) {
        painter->setPen(QPen(accent.darker(115), 1));
        painter->setBrush(accent);
    } else {
        painter->setPen(QPen(hovered && enabled ? accent : colour(Colour::edit_border), 1));
        painter->setBrush(option->palette.brush(QPalette::Base));
    }
    painter->drawRoundedRect(r, radius, radius);

    // The mark scales with the box: a 13-pixel box gives r 12 wide and a pen of 12 / 7 ≈ 1.71,
    // never under 1.5. highlighted_text keeps it visible on the accent fill.
    painter->setPen(QPen(colour(Colour::highlighted_text), std::max(1.5, r.width() / 7.0),
                         Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    // State_On wins when both flags are set; the tick's points are fractions of r, and the partial
    // mark is a centred line inset a quarter of the width on each side.
    if (on) {
        QPainterPath tick;
        tick.moveTo(r.left() + r.width() * 0.24, r.top() + r.height() * 0.52);
        tick.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.71);
        tick.lineTo(r.left() + r.width() * 0.77, r.top() + r.height() * 0.31);
        painter->drawPath(tick);
    } else if (partly) {
        const double y = r.center().y();
        painter->drawLine(QPointF(r.left() + r.width() * 0.25, y),
                          QPointF(r.right() - r.width() * 0.25, y));
    }
    painter->restore();
}

}  // namespace skin
