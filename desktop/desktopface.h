// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

// The real family of the face font is drawn in: an alias such as "Sans
// Serif" is no family of its own.
QString desktopFaceFamily(const QFont &font);
