/*
 * Builds the 600 × 434 canvas picture in two passes: the studio scene is rendered at the studio's
 * height and given a vignette and grain, then painted into a full-size image whose lower rows
 * draw_band covers with the flat bars of the caption band. All bar edges come from the band
 * constants, so each area lies exactly where those constants say captions go.
 */
#include "assets/generator/band_picture.h"

#include <QLinearGradient>

#include "assets/generator/paint_kit.h"
#include "assets/generator/studio_scenes.h"

namespace generator {
namespace {

using namespace band;

// The bars get only a gentle top-to-bottom gloss, so the captions stay readable everywhere.
QLinearGradient gloss(int top, int bottom, QColor colour, double lift) {
    // Ending at bottom + 1 keeps the bar's last row near the darkest stop instead of past it.
    QLinearGradient g(0, top, 0, bottom + 1);
    g.setColorAt(0, shade(colour, 1 + lift));
    g.setColorAt(0.45, colour);
    g.setColorAt(1, shade(colour, 0.88));
    return g;
}

void draw_band(QPainter& p) {
    // Bounds are inclusive, hence the + 1: rows 358..402 give a headline 45 rows tall, while the
    // strip runs from row 405 to the last row 433, 29 rows.
    const int headline_h = kHeadlineBottom - kHeadlineTop + 1;
    const int strip_h = kHeight - kStripTop;
    p.setPen(Qt::NoPen);
    p.fillRect(QRect(0, kDividerRow, kWidth, 1), QColor(214, 230, 250));
    p.fillRect(QRect(0, kHeadlineTop, kDateBoxRight + 1, headline_h),
               gloss(kHeadlineTop, kHeadlineBottom, QColor(0, 48, 190), 0.18));
    // kSeparatorRight − kDateBoxRight = 3 columns, 118..120.
    p.fillRect(QRect(kDateBoxRight + 1, kHeadlineTop, kSeparatorRight - kDateBoxRight, headline_h),
               QColor(226, 236, 250));
    p.fillRect(QRect(kSeparatorRight + 1, kHeadlineTop, kWidth - kSeparatorRight - 1, headline_h),
               gloss(kHeadlineTop, kHeadlineBottom, QColor(40, 118, 214), 0.22));
    p.fillRect(QRect(0, kTransitionTop, kWidth, kTransitionBottom - kTransitionTop + 1),
               QColor(196, 206, 222));
    p.fillRect(QRect(0, kStripTop, kTagRight + 1, strip_h),
               gloss(kStripTop, kHeight - 1, QColor(206, 18, 24), 0.15));
    // The black strip takes every column after the red tag, 120 to 599.
    p.fillRect(QRect(kTagRight + 1, kStripTop, kWidth - kTagRight - 1, strip_h), QColor(8, 8, 10));
    p.setFont(lettering(kSansFamily, 19, QFont::Bold));
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, kStripTop, kTagRight + 1, strip_h), Qt::AlignCenter,
               QStringLiteral("Tavrin"));
}

}  // namespace

QImage make_band_picture() {
    QImage studio = render(kWidth, kStudioBottom + 1, [](QPainter& p) {
        draw_studio(p, QSizeF(kWidth, kStudioBottom + 1),
                    {.globe_and_title = true, .anchor = Anchor::female});
    });
    add_vignette(studio, 0.2);
    add_grain(studio, 10, 3);

    // The band is drawn straight at final size so that its edges fall on whole pixels.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    // The studio covers rows 0..356; rows 357..433 are each filled by one bar of draw_band, so no
    // pixel of the image is left unpainted.
    p.drawImage(0, 0, studio);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw_band(p);
    p.end();
    return image;
}

}  // namespace generator
