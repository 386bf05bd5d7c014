// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QSize>

class DisplayLabel;
class QImage;
class QRegion;
class QTransform;

// Blends a DisplayLabel's text straight into a 32-bit image, pixel for pixel
// as QPainter::drawText would, from each character's coverage rendered once
// per character and position within the pixel. A large text then costs a
// pass over its pixels, with no font engine or rasterizer work.
class TextCompositor
{
public:
    // Whether blend() can draw that label as QPainter would.
    static bool canBlend(const DisplayLabel &label);
    // Draws the label, its coordinates mapped to the image's pixels by
    // labelToImage, inside clip and the label's bounds.
    void blend(QImage &image, const QRegion &clip, const QTransform &labelToImage, const DisplayLabel &label);

private:
    struct Key
    {
        QString font;
        QChar character;
        qreal scaleX;
        qreal scaleY;
        qreal phaseX;   // where the origin falls within its pixel
        qreal phaseY;
        friend bool operator==(const Key &, const Key &) = default;
    };
    friend size_t qHash(const Key &key, size_t seed);

    struct Coverage
    {
        QPoint offset;   // of the first value from the origin's pixel
        QSize size;
        QByteArray values;   // 0 to 255, row by row
    };

    const Coverage &coverage(const Key &key, const DisplayLabel &label, const QTransform &labelToImage,
                             const QPointF &origin);

    QHash<Key, Coverage> m_coverage;
};
