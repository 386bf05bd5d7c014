// SPDX-License-Identifier: MIT
#include "cuerule.h"

namespace CueRule {

QString cueForTick(int remaining, SoundMode mode)
{
    if (remaining > 10)
        return mode == SoundMode::Always ? tickCue : QString();
    // From ten down the modes swap cues: the quiet mode starts ticking and
    // the always mode turns to the higher final-ten tick.
    return mode == SoundMode::LastTenSeconds ? tickCue : finalTenCue;
}

} // namespace CueRule
