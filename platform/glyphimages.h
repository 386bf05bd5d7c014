// SPDX-License-Identifier: MIT
#pragma once

#include <QCache>
#include <QImage>
#include <QPointF>
#include <QString>

#include "displaylabel.h"

class QPainter;
class QRegion;
class QTransform;

// Draws a DisplayLabel's text from an image of each character, which
// QPainter renders once for each place within the device pixel that the
// character takes. A new count then costs blending a few images instead
// of rasterising outlines hundreds of pixels high. The pixels are those
// QPainter::drawText gives the whole text on the same device.
class GlyphImages
{
public:
    GlyphImages();

    // Draws the label inside clip. The painter paints the device's pixels
    // unscaled; labelToDevice maps the label's coordinates onto them.
    void draw(QPainter &painter, const QRegion &clip, const QTransform &labelToDevice, const DisplayLabel &label);

private:
    struct Key
    {
        QString font;
        QRgb colour;
        QChar character;
        qreal scaleX;
        qreal scaleY;
        QPointF origin;   // in the image's pixels
        friend bool operator==(const Key &, const Key &) = default;
    };
    friend size_t qHash(const Key &key, size_t seed);

    QImage image(const DisplayLabel::GlyphOrigin &glyph, const QRect &box, const QTransform &labelToDevice,
                 const DisplayLabel &label);

    QCache<Key, QImage> m_images;
};
