// SPDX-License-Identifier: MIT
#include "centring.h"

#include <algorithm>

namespace {

// The room left over, halved and rounded towards zero.
QPoint centringOffset(const QRect &area, QSize size)
{
    return QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
}

} // namespace

QPoint centredIn(const QRect &area, QSize size)
{
    return area.topLeft() + centringOffset(area, size);
}

QPoint centredKeepingCornerIn(const QRect &area, QSize size)
{
    const QPoint offset = centringOffset(area, size);
    return area.topLeft() + QPoint(std::max(0, offset.x()), std::max(0, offset.y()));
}
