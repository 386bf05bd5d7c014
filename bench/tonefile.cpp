// SPDX-License-Identifier: MIT
#include "tonefile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Synthesizes one second of a 440 Hz sine, 440 whole cycles in 44100 samples, and writes that
// buffer again and again through libsndfile until the asked length is reached. The samples are
// built only after the file has opened.
constexpr int sampleRate = 44100;
constexpr double pitch = 440.0;
constexpr double amplitude = 0.1 * 32767;

// One second of the tone; the pitch divides the rate evenly, so seconds
// written one after another join without a click.
std::vector<short> oneSecond()
{
    std::vector<short> samples(sampleRate);
    for (int i = 0; i < sampleRate; ++i)
        samples[i] = short(amplitude * std::sin(2 * std::numbers::pi * pitch * i / sampleRate));
    return samples;
}

} // namespace

bool writeToneFile(const QString &path, double seconds)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    const std::vector<short> second = oneSecond();
    auto remaining = sf_count_t(std::llround(seconds * sampleRate));
    bool written = true;
    while (remaining > 0 && written) {
        // The last chunk may be shorter: 2.5 seconds is 110250 samples, written as 44100, 44100
        // and 22050. A length of zero or less skips the loop.
        const sf_count_t chunk = std::min<sf_count_t>(remaining, sampleRate);
        written = sf_write_short(file, second.data(), chunk) == chunk;
        remaining -= chunk;
    }
    // The close stands first in the condition so that the handle is released even after a failed
    // write.
    return sf_close(file) == 0 && written;
}
