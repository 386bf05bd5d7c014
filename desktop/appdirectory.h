// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The running executable's folder with its trailing separator, in the
// system's own notation: "/usr/lib/tambrisk/", "C:\Tambrisk\", and at the
// root of a drive "X:\".
QString applicationDirectory();

// The same for any folder given in Qt's notation ("/" separators).
QString directoryWithSeparator(const QString &directory);
