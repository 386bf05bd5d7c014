// SPDX-License-Identifier: MIT
#include "screenfit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// The outer max wins when the length exceeds the area. In an area from 0 to 100, length 30 moves
// start 90 to 70; length 120 gives lastStart -20, so the result is 0.
int placedAlong(int start, int length, int areaStart, int areaLength)
{
    const int lastStart = areaStart + areaLength - length;
    return std::max(areaStart, std::min(start, lastStart));
}

qint64 areaOf(const QRect &rect)
{
    // Widened before multiplying, so the product cannot overflow an int.
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

QRect placedWithin(const QRect &outer, const QRect &area)
{
    return QRect(QPoint(placedAlong(outer.x(), outer.width(), area.x(), area.width()),
                        placedAlong(outer.y(), outer.height(), area.y(), area.height())),
                 outer.size());
}

QScreen *screenShowingMostOf(const QRect &outer, QScreen *fallback)
{
    QScreen *best = fallback;
    qint64 bestArea = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const qint64 shown = areaOf(screen->geometry().intersected(outer));
        // Strictly greater, so equal shares keep the earlier screen and no overlap keeps the
        // fallback.
        if (shown > bestArea) {
            best = screen;
            bestArea = shown;
        }
    }
    return best;
}

bool isWhollyOnAScreen(const QRect &outer)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Each screen is tested alone: a rectangle spread across two fails.
    return std::any_of(screens.begin(), screens.end(),
                       [&outer](const QScreen *screen) { return screen->availableGeometry().contains(outer); });
}
