// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// Decoded audio handed to the output as it plays: interleaved floats in
// [-1, 1] at the source's own rate and channel count.
class SampleSource
{
public:
    virtual ~SampleSource() = default;

    virtual int channels() const = 0;
    virtual int sampleRate() const = 0;

    // Fills up to frameCount frames and returns how many it filled; fewer
    // than asked means the end (or a read error, which ends the sound just
    // the same). Runs on a reader thread, never on the audio thread.
    virtual qsizetype read(float *samples, qsizetype frameCount) = 0;
};
