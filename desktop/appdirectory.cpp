// SPDX-License-Identifier: MIT
#include "appdirectory.h"

#include <QCoreApplication>
#include <QDir>

QString applicationDirectory()
{
    return directoryWithSeparator(QCoreApplication::applicationDirPath());
}

QString directoryWithSeparator(const QString &directory)
{
    // A root ("/", "X:/") ends in its separator already.
    QString native = QDir::toNativeSeparators(directory);
    if (!native.endsWith(QDir::separator()))
        native += QDir::separator();
    return native;
}
