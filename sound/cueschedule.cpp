// SPDX-License-Identifier: MIT
#include "cueschedule.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace CueSchedule {

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 silenceFrom(qint64 tickNs)
{
    return tickNs - silenceLeadNs;
}

qint64 dueAt(qint64 askedNs)
{
    return askedNs + placeAfterNs;
}

qsizetype framesBeforeDue(qint64 dueNs, qint64 passNs, int rate, qsizetype frames)
{
    if (dueNs <= passNs)
        return 0;
    // In whole frames, rounded down, so a cue never sounds after its time;
    // whole seconds apart, so that no product overflows.
    constexpr qint64 nsPerSecond = 1'000'000'000;
    const qint64 ns = dueNs - passNs;
    const qint64 framesToDue = ns / nsPerSecond * rate + ns % nsPerSecond * rate / nsPerSecond;
    return qsizetype(std::min<qint64>(framesToDue, frames));
}

} // namespace CueSchedule
