// SPDX-License-Identifier: MIT
#include "countdown.h"

#include "clocktext.h"

namespace Countdown {

void start(CountdownWindow &window)
{
    const QString duration = window.chosenDuration();
    // Only the options panel writes the duration, always from an integer.
    if (!duration.isEmpty())
        window.setRemainingCount(duration.toInt());

    if (window.remainingCount() < 0) {
        window.invokeOptions();
        return;
    }
    window.setTimerOn(true);
}

void stop(CountdownWindow &window)
{
    window.setTimerOn(false);
    window.setLargeNumber(QStringLiteral("0000"));
    window.setShadowNumber(QStringLiteral("0000"));
    window.setClockLine(QStringLiteral("0:00:00"));
    window.setRemainingCount(-1);
}

void tick(CountdownWindow &window, const TimeFormat &format)
{
    const int remaining = window.remainingCount();
    window.setClockLine(clockText(remaining, format));
    window.setLargeNumber(QString::number(remaining));
    window.setShadowNumber(window.largeNumber());
    const QString cue = CueRule::cueForTick(remaining, window.soundMode());
    if (!cue.isEmpty())
        window.playCue(cue);
    if (remaining == 0) {
        window.setTimerOn(false);
        window.playCue(CueRule::endCue);
    }
    // Below zero the count may run on for ever; wrap rather than overflow.
    window.setRemainingCount(static_cast<int>(static_cast<unsigned>(remaining) - 1U));
}

} // namespace Countdown
