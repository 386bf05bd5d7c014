// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRect>

// The smallest rectangle holding every pixel that is not black.
inline QRect nonBlackPixels(const QImage &image)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}
