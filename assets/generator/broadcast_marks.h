#pragma once
// The invented channel's marks: its logo bug for the corner of a still and the programme title
// that stands beside the studio globe.

#include <QPainter>
#include <QRectF>

namespace generator {

// The channel bug with its top-left corner at `origin`, `height` pixels tall, half transparent
// as a broadcaster keys it over the picture.
void draw_channel_logo(QPainter& p, QPointF origin, double height);

// The spinning globe of the studio backdrop.
void draw_globe(QPainter& p, QPointF centre, double radius);

// "晨星新闻" with its English line, laid out inside `box`.
void draw_programme_title(QPainter& p, const QRectF& box);

}  // namespace generator
