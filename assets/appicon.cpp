// SPDX-License-Identifier: MIT
#include "appicon.h"

#include <QImageReader>
#include <QPixmap>

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 96, 128}) {
        QImageReader reader(QStringLiteral(":/icons/tambrisk-%1.png").arg(size), "png");
        // Left to detect the format, Qt loads every image format plugin to
        // ask each whether it reads the file; PNG is Qt's own.
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
