// SPDX-License-Identifier: MIT
#include "tonefile.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

bool writeTone(const QString &path, int format, int sampleRate, int channels, double seconds, double amplitude,
               double frequency)
{
    SF_INFO info{};
    info.format = format;
    info.samplerate = sampleRate;
    info.channels = channels;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    // A second at a time, so that an hour's cue takes no hour of memory.
    const auto frames = sf_count_t(std::llround(seconds * sampleRate));
    const double step = 2 * std::numbers::pi * frequency / sampleRate;
    std::vector<float> chunk;
    bool written = true;
    for (sf_count_t first = 0; first < frames && written; first += sampleRate) {
        const sf_count_t count = std::min<sf_count_t>(frames - first, sampleRate);
        chunk.resize(std::size_t(count * channels));
        for (std::size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = float(amplitude * std::sin(step * double(first + sf_count_t(i) / channels)));
        written = sf_writef_float(file, chunk.data(), count) == count;
    }
    return sf_close(file) == 0 && written;
}
