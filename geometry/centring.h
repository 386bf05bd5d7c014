// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The top-left corner that puts a rectangle of this size in the middle of
// the area; one larger than the area sticks out on every side.
QPoint centredIn(const QRect &area, QSize size);

// As centredIn, but never left of or above the area: a window larger than
// the screen keeps its caption and left edge on it.
QPoint centredKeepingCornerIn(const QRect &area, QSize size);
