// SPDX-License-Identifier: MIT
#pragma once

#include <QBackingStore>
#include <QImage>
#include <QRect>
#include <QWidget>

// The window's buffer as the last repaints left it. The offscreen screen's
// own copy of a window leaves out what lies past its size in
// device-independent pixels.
inline QImage windowPixels(const QWidget &window)
{
    QPaintDevice *device = window.backingStore()->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return {};
    return static_cast<QImage *>(device)->convertToFormat(QImage::Format_RGB32);
}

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
