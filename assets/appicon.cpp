// SPDX-License-Identifier: MIT
#include "appicon.h"

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 96, 128})
        icon.addFile(QStringLiteral(":/icons/tambrisk-%1.png").arg(size), QSize(size, size));
    return icon;
}
