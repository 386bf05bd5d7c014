// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// When the sound device plays what around a cue. A parked device's sound
// server lets its stream run dry, and a cue that restarts it comes a
// server cycle late now and then; so the device plays silence from a
// little before the Tick that sounds, and the cue goes into that running
// stream at a fixed distance after its start, wherever the device's pass
// stands. All times in nanoseconds of the monotonic clock.
namespace CueSchedule {

// Silence starts this long before the Tick as the timer tells it, in whole
// milliseconds, and the Tick itself is handled a millisecond or two later:
// well short of the device's pass of 5.3 ms, so that its thread wakes once
// before the Tick, not twice.
inline constexpr qint64 silenceLeadNs = 2'000'000;
// Left without a cue this long after it began, the silence stops.
inline constexpr qint64 silenceLimitNs = 250'000'000;
// Where a cue sounds after it was asked for on a running device: after the
// pass running then and within the next of the device's passes, so that its
// first sound is handed over soon after its Tick.
inline constexpr qint64 placeAfterNs = 7'000'000;

qint64 nowNs();
qint64 silenceFrom(qint64 tickNs);
// A cue asked for at askedNs, as its Tick opens it.
qint64 dueAt(qint64 askedNs);
// The silent frames before a cue due at dueNs in a pass of the given frames
// at the given rate that is handed over at passNs: none when it is due,
// every one when it is due after the pass.
qsizetype framesBeforeDue(qint64 dueNs, qint64 passNs, int rate, qsizetype frames);

} // namespace CueSchedule
