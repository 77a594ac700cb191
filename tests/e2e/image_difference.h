#pragma once
// How far a frame on screen is from the frame the compositor makes offscreen: the mean absolute
// difference of the colour channels over a region, sampled every `step` pixels.

#include <QImage>
#include <QRect>
#include <cstdlib>

inline double mean_difference(const QImage& a, const QImage& b, const QRect& region, int step = 1) {
    double sum = 0;
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); y += step) {
        for (int x = region.left(); x <= region.right(); x += step) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
            count += 3;
        }
    }
    return count == 0 ? 0 : sum / count;
}
