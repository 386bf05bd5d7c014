// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QPointF>
#include <QRectF>

// A character where a text laid out by its characters puts it.
struct PlacedCharacter
{
    QChar character;
    QPointF origin;   // on the baseline
    QRectF ink;       // in the same coordinates as the origin
    qreal advance = 0;
};
