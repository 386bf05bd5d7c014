// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>
#include <QtGui/qrgb.h>

#include <array>
#include <vector>

class QChar;
class QFont;
class QImage;
class QPoint;
class QPointF;
class QRect;
class QRegion;
class QTransform;

// One character's coverage of the device pixels of its box, as QPainter
// renders it, run-length coded: per row, runs wholly covered and runs of
// edge pixels with a byte each. Blending it in a colour gives the pixels
// QPainter::drawText gives that character in that colour.
class RunLengthCoverage
{
public:
    // The colour at each coverage, premultiplied, as Qt blends a solid
    // colour.
    using Shades = std::array<uint, 256>;
    static Shades shades(QRgb colour);

    // The character drawn at origin, in coordinates that toDevice maps onto
    // the device, over the device pixels of box.
    static RunLengthCoverage render(const QFont &font, QChar character, const QPointF &origin,
                                    const QTransform &toDevice, const QRect &box);
    // Blends the shades into the image (RGB32 or premultiplied ARGB32) inside
    // parts, with the box's top left at boxTopLeft.
    void blend(QImage &image, const QRegion &parts, const QPoint &boxTopLeft, const Shades &shades) const;
    // What it takes in memory.
    qsizetype bytes() const;

private:
    // A row's run of pixels: wholly covered, or each with its own coverage,
    // kept in m_partial in the order of the row's runs. Four bytes, as runs
    // take most of a character's coverage.
    struct Span
    {
        quint16 x;
        quint16 length : 15;
        quint16 partial : 1;
    };
    // Where a row's spans and their coverage start.
    struct Row
    {
        quint32 firstSpan;
        quint32 firstPartial;
    };

    // Blends into the row's pixels between from and to, in the box's
    // coordinates.
    void blendRow(uint *row, int boxRow, int from, int to, const Shades &shades) const;

    std::vector<Span> m_spans;
    // Each row's, and one past the last row's end.
    std::vector<Row> m_rows;
    std::vector<quint8> m_partial;
};
