// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QRect>

// The rectangle moved the least so that it lies wholly in the area; one
// larger than the area keeps its top-left corner, and so its caption, in it.
QRect placedWithin(const QRect &outer, const QRect &area);

// Of the areas, the one that shows the most of the rectangle, or the
// fallback when it is in none of them.
QRect areaShowingMostOf(const QRect &outer, const QList<QRect> &areas, const QRect &fallback);

// Whether the rectangle lies wholly in one of the areas.
bool isWhollyInOneOf(const QRect &outer, const QList<QRect> &areas);

// The usable areas (without panels) of the screens Qt knows.
QList<QRect> qtScreenAreas();
