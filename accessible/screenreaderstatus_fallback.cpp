// SPDX-License-Identifier: MIT
#include "screenreaderstatus.h"

#include <QByteArray>
#include <QtGlobal>

// Without the private way to Qt's AT-SPI bridge, only Qt decides when the
// bridge joins the accessibility bus, and it may read the desktop's status
// only when the bus appears. Asked to be always on, it joins as soon as the
// bus is there, so a screen reader started later finds the window; the cost
// is that every change is told to the bus while no reader listens.
void followScreenReaderStatus()
{
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}
