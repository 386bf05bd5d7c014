// SPDX-License-Identifier: MIT
#include "countdown.h"

#include "clocktext.h"

namespace {

// The screen stays awake exactly while the timer runs. Switching on a timer
// that runs already would shift its one-second rhythm.
void switchTimerOn(CountdownWindow &window)
{
    if (window.isTimerOn())
        return;
    window.setTimerOn(true);
    window.withdrawEndAnnouncement();
    window.setKeepScreenAwake(true);
}

void switchTimerOff(CountdownWindow &window)
{
    window.setTimerOn(false);
    window.setKeepScreenAwake(false);
}

} // namespace

namespace Countdown {

QString start(CountdownWindow &window)
{
    const QString duration = window.chosenDuration();
    // Only the options panel writes the duration, always from an integer.
    if (!duration.isEmpty())
        window.setRemainingCount(duration.toInt());

    if (window.remainingCount() < 0) {
        window.invokeOptions();
        return {};
    }
    switchTimerOn(window);
    return CueRule::cueForTick(window.remainingCount(), window.soundMode());
}

void stop(CountdownWindow &window)
{
    switchTimerOff(window);
    window.setLargeNumber(QStringLiteral("0000"));
    window.setShadowNumber(QStringLiteral("0000"));
    window.setClockLine(QStringLiteral("0:00:00"));
    window.setRemainingCount(-1);
}

TickOutcome tick(CountdownWindow &window, const TimeFormat &format)
{
    const int remaining = window.remainingCount();
    window.setClockLine(clockText(remaining, format));
    window.setLargeNumber(QString::number(remaining));
    window.setShadowNumber(window.largeNumber());
    const QString cue = CueRule::cueForTick(remaining, window.soundMode());
    if (!cue.isEmpty())
        window.playCue(cue);
    if (remaining == 0) {
        switchTimerOff(window);
        window.playCue(CueRule::endCue);
    }
    // Below zero the count may run on for ever; wrap rather than overflow.
    const int next = static_cast<int>(static_cast<unsigned>(remaining) - 1U);
    window.setRemainingCount(next);

    TickOutcome outcome;
    outcome.ended = remaining == 0;
    if (window.isTimerOn())
        outcome.nextCue = CueRule::cueForTick(next, window.soundMode());
    return outcome;
}

} // namespace Countdown
