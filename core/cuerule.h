// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

enum class SoundMode { Always, LastTenSeconds };

namespace CueRule {

inline const QString tickCue = QStringLiteral("1.wav");
inline const QString finalTenCue = QStringLiteral("2.wav");
inline const QString endCue = QStringLiteral("3.wav");

// The cue of the Tick that shows this count; empty for silence. The end
// cue that follows on the Tick at zero is the caller's second play.
QString cueForTick(int remaining, SoundMode mode);

} // namespace CueRule
