// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QtGlobal>

// What the process does in a stretch of time: CPU time and wake-ups, read
// at both ends of the stretch.
struct Activity
{
    qint64 atNs = 0;
    qint64 cpuNs = 0;
    qint64 switches = 0;

    // Reading the threads costs more than the rest, so a stretch begins
    // after it and ends before it.
    static Activity atStart();
    static Activity atEnd();
};

// CPU milliseconds and wake-ups per minute between two readings, leaving
// out the wake-ups the measuring itself caused.
QJsonObject perMinute(const Activity &from, const Activity &to, qint64 ownWakeUps);
