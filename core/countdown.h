// SPDX-License-Identifier: MIT
#pragma once

#include "cuerule.h"

#include <QString>

struct TimeFormat;

// What the countdown needs of the window that holds its state and shows it.
// The remaining count and the chosen duration live on the window's controls;
// "running" is nothing but the state of its one-second timer.
class CountdownWindow
{
public:
    virtual ~CountdownWindow() = default;

    virtual int remainingCount() const = 0;
    virtual void setRemainingCount(int count) = 0;
    virtual QString chosenDuration() const = 0;

    virtual QString largeNumber() const = 0;
    virtual void setLargeNumber(const QString &text) = 0;
    virtual void setShadowNumber(const QString &text) = 0;
    virtual void setClockLine(const QString &text) = 0;

    virtual bool isTimerOn() const = 0;
    virtual void setTimerOn(bool on) = 0;
    // The screen saver waits while the countdown runs.
    virtual void setKeepScreenAwake(bool awake) = 0;
    // Takes back what screen readers were told of the last countdown's end.
    virtual void withdrawEndAnnouncement() = 0;
    virtual void invokeOptions() = 0;

    // Read at every Tick, so a change counts from the next one.
    virtual SoundMode soundMode() const = 0;
    // Plays a cue file from the application directory, cutting off the one
    // before. A cue that cannot be played is reported by the window and does
    // not end the Tick, so the count still runs down and finishes.
    virtual void playCue(const QString &fileName) = 0;
};

namespace Countdown {

// What a Tick leaves to the window beyond the texts and cues it set.
struct TickOutcome
{
    bool ended = false;   // this Tick showed 0 and switched the timer off
    // The cue the next Tick will play, so the window can ready the sound
    // device; empty when that Tick is silent or none follows.
    QString nextCue;
};

// Reloads the chosen duration and runs the timer; asks for the options when
// nothing is prepared. A timer that runs already keeps its rhythm. Returns
// the cue the first Tick will play, so the window can ready the sound
// device; empty when that Tick is silent or the timer did not start.
QString start(CountdownWindow &window);

void stop(CountdownWindow &window);

// One second: shows the count, sounds its cue, ends the countdown at zero,
// lowers the count.
TickOutcome tick(CountdownWindow &window, const TimeFormat &format);

} // namespace Countdown
