// SPDX-License-Identifier: MIT
#include "screensaverinhibitor.h"

#include "executionstate_win.h"

ExecutionStateSetter &executionStateSetter()
{
    static ExecutionStateSetter setter = SetThreadExecutionState;
    return setter;
}

// The execution state belongs to the thread that sets it: the one user
// interface thread, which lives as long as the program. Windows also drops
// it when the process ends.
struct ScreenSaverInhibitor::Private
{
    bool wanted = false;
};

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    release();
}

void ScreenSaverInhibitor::inhibit(const QString &)
{
    if (d->wanted)
        return;
    d->wanted = true;
    // Both the display and the machine: a projector showing the countdown
    // must neither go dark nor go to sleep.
    executionStateSetter()(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
}

void ScreenSaverInhibitor::release()
{
    if (!d->wanted)
        return;
    d->wanted = false;
    executionStateSetter()(ES_CONTINUOUS);
}
