// SPDX-License-Identifier: MIT
#include "activity.h"

#include "procstats.h"

// Reads the counters in opposite orders at the two ends of a stretch, the clock innermost, and
// turns the differences into rates per minute.
Activity Activity::atStart()
{
    Activity activity;
    activity.switches = ProcessStats::contextSwitches();
    activity.cpuNs = ProcessStats::processCpuNs();
    activity.atNs = ProcessStats::monotonicNs();
    return activity;
}

Activity Activity::atEnd()
{
    Activity activity;
    activity.atNs = ProcessStats::monotonicNs();
    activity.cpuNs = ProcessStats::processCpuNs();
    activity.switches = ProcessStats::contextSwitches();
    return activity;
}

QJsonObject perMinute(const Activity &from, const Activity &to, qint64 ownWakeUps)
{
    const double minutes = double(to.atNs - from.atNs) / 60e9;
    // Held at 0 should the own wake-ups exceed those counted. Over 30 s, 20 switches with 5 of
    // them own leave 15, or 30 per minute.
    const qint64 wakeUps = qMax<qint64>(0, to.switches - from.switches - ownWakeUps);
    return {{QStringLiteral("cpuMsPerMinute"), ProcessStats::nsToMs(to.cpuNs - from.cpuNs) / minutes},
            {QStringLiteral("wakeUpsPerMinute"), double(wakeUps) / minutes},
            {QStringLiteral("seconds"), minutes * 60}};
}
