// SPDX-License-Identifier: MIT
#pragma once

#include <QBrush>
#include <QPointF>
#include <QTransform>

#include <array>

class HatchShape;
class QImage;
class QPainter;
class QRegion;

// Blends a HatchShape's pattern brush straight into a 32-bit image, pixel
// for pixel as QPainter::fillRect would. Qt's patterns repeat every eight
// device pixels, so one tile, sampled from what QPainter itself draws on a
// few pixels of the image, serves the whole shape.
class HatchCompositor
{
public:
    // Whether blend() can draw that shape as QPainter would.
    static bool canBlend(const HatchShape &shape);
    // Draws the shape inside clip; painter is the image's, in the shape's
    // coordinates. False when the area is too small to sample the tile.
    bool blend(QImage &image, const QRegion &clip, QPainter &painter, const HatchShape &shape);

private:
    static constexpr int period = 8;
    bool sampleTile(QImage &image, const QRegion &area, QPainter &painter, const HatchShape &shape);
    void blendTile(QImage &image, const QRegion &area) const;

    // The pattern at each image pixel, by its position modulo the period.
    std::array<uint, period * period> m_tile{};
    QTransform m_tileTransform;
    QPointF m_tileBrushOrigin;
    QBrush m_tileBrush;
    bool m_tileValid = false;
};
