// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QMessageBox;

// The message as the error box shows it: a period is added when the last
// character sorts after "." (letters, digits, CJK text), and not after ".",
// a blank, "!" or ")".
QString messageWithPeriod(const QString &message);

// Opens the application's error box for a message and returns at once: the
// box is modal to the whole application but runs no event loop of its own,
// so the handler that failed ends and timers keep firing. While a box with
// the same text is on screen, that box is returned instead of a new one.
QMessageBox *showErrorBox(const QString &message);
