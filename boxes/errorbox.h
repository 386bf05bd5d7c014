// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QMessageBox;

// Opens an error box under the given title for a message, given its period
// by messageWithPeriod(), and returns at once: the box is modal to the whole
// application but runs no event loop of its own, so the handler that failed
// ends and timers keep firing. While a box with the same text is on screen,
// that box is returned instead of a new one.
QMessageBox *showErrorBox(const QString &title, const QString &message);
