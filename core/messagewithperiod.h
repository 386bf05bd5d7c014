// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The message as the error box shows it: a period is added when the last
// character sorts after "." (letters, digits, CJK text), and not after ".",
// a blank, "!" or ")".
QString messageWithPeriod(const QString &message);
