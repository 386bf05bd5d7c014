// SPDX-License-Identifier: MIT
#include "regionalsettings.h"

#include "localetimeformat.h"

#include <QLocale>

TimeFormat regionalTimeFormat()
{
    return timeFormatFromLocale(QLocale());
}

// The locale comes from the environment, fixed for the life of the process:
// nothing announces a change.
void forwardRegionalSettingsChanges(QCoreApplication &)
{
}
