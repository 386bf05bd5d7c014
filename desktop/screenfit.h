// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

class QScreen;

// The rectangle moved the least so that it lies wholly in the area; one
// larger than the area keeps its top-left corner, and so its caption, in it.
QRect placedWithin(const QRect &outer, const QRect &area);

// The screen that shows the most of the rectangle, or the fallback when it
// is on none of them.
QScreen *screenShowingMostOf(const QRect &outer, QScreen *fallback);

// Whether the rectangle lies wholly in the usable area of some screen.
bool isWhollyOnAScreen(const QRect &outer);
