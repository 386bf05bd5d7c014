// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QTransform>

// Antialiasing may touch the pixels beside a glyph's exact outline: what is
// repainted, and what a character's coverage spans, reaches this far past
// its ink.
constexpr int antialiasMargin = 2;

// The pixels QPainter fills for a rectangle under a scaling transform: each
// edge mapped and rounded to the nearest pixel boundary.
inline QRect mappedFill(const QRect &rect, const QTransform &transform)
{
    const QPointF topLeft = transform.map(QPointF(rect.topLeft()));
    const QPointF end = transform.map(QPointF(rect.topLeft() + QPoint(rect.width(), rect.height())));
    const QPoint first(qRound(topLeft.x()), qRound(topLeft.y()));
    return QRect(first, QPoint(qRound(end.x()), qRound(end.y())) - QPoint(1, 1));
}

// x * a / 255 per channel of a premultiplied pixel, rounded as Qt's raster
// engine does.
inline uint byteMul(uint x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}
