// SPDX-License-Identifier: MIT
#include "screenfit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

int placedAlong(int start, int length, int areaStart, int areaLength)
{
    const int lastStart = areaStart + areaLength - length;
    // On an area from 0, 1920 long, a length of 400 starting at 1800 moves back to 1520. A length
    // of 2000 gives a last start of -80, and the outer max then wins with 0.
    return std::max(areaStart, std::min(start, lastStart));
}

qint64 areaOf(const QRect &rect)
{
    // Widened before multiplying, so that large sides cannot overflow an int.
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

QRect placedWithin(const QRect &outer, const QRect &area)
{
    return QRect(QPoint(placedAlong(outer.x(), outer.width(), area.x(), area.width()),
                        placedAlong(outer.y(), outer.height(), area.y(), area.height())),
                 outer.size());
}

QRect areaShowingMostOf(const QRect &outer, const QList<QRect> &areas, const QRect &fallback)
{
    QRect best = fallback;
    qint64 bestShown = 0;
    for (const QRect &area : areas) {
        const qint64 shown = areaOf(area.intersected(outer));
        // Strictly greater: of equal shares the earlier area wins, and without any overlap the
        // fallback stays.
        if (shown > bestShown) {
            best = area;
            bestShown = shown;
        }
    }
    return best;
}

bool isWhollyInOneOf(const QRect &outer, const QList<QRect> &areas)
{
    // A rectangle straddling two adjoining areas counts as outside, even if all of it shows.
    return std::any_of(areas.begin(), areas.end(), [&outer](const QRect &area) { return area.contains(outer); });
}

QList<QRect> qtScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}
