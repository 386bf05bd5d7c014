// SPDX-License-Identifier: MIT
#include "screenreaderstatus.h"

#include <QByteArray>
#include <QtGlobal>

// Qt 6.8's AT-SPI bridge follows the desktop's status by itself, asking
// without waiting, and joins the bus once a screen reader asks for it. Before
// it, and without the private way to Qt 6.4's bridge, only Qt decides when the
// bridge joins the accessibility bus, and it may read the desktop's status
// only when the bus appears. Asked to be always on, it joins as soon as the
// bus is there, so a screen reader started later finds the window; the cost
// is that every change is told to the bus while no reader listens.
void followScreenReaderStatus()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
#endif
}
