// SPDX-License-Identifier: MIT
#include "messagewithperiod.h"

// Looks at the last UTF-16 unit alone; an empty message stays empty.
QString messageWithPeriod(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
