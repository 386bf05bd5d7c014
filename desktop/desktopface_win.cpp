// SPDX-License-Identifier: MIT
#include "desktopface.h"

#include <QFontInfo>

// QFontInfo resolves an alias to the family Qt really uses.
QString desktopFaceFamily(const QFont &font)
{
    return QFontInfo(font).family();
}
