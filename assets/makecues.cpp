// SPDX-License-Identifier: MIT
// Synthesises the default cue sounds: makecues <output-dir>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 44100;

// A sine partial that starts at once and dies away exponentially.
struct Partial
{
    double frequency;
    double start;
    double amplitude;
    double decay;
};

struct Cue
{
    const char *fileName;
    double duration;
    std::vector<Partial> partials;
};

// A 2 ms attack keeps the speaker from clicking; the last tenth of each cue
// fades out so that none stops abruptly.
constexpr double rampTime = 0.002;
constexpr double fadeShare = 0.1;

double partialAt(const Partial &partial, double time)
{
    const double age = time - partial.start;
    if (age < 0)
        return 0;
    return partial.amplitude * std::min(1.0, age / rampTime) * std::exp(-age / partial.decay)
           * std::sin(2 * std::numbers::pi * partial.frequency * age);
}

std::vector<float> render(const Cue &cue)
{
    std::vector<float> samples(std::size_t(cue.duration * sampleRate));
    const double fadeTime = cue.duration * fadeShare;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double time = double(i) / sampleRate;
        double value = 0;
        for (const Partial &partial : cue.partials)
            value += partialAt(partial, time);
        samples[i] = float(value * std::min(1.0, (cue.duration - time) / fadeTime));
    }
    return samples;
}

bool write(const std::string &path, const std::vector<float> &samples)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "makecues: %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    const auto frames = sf_count_t(samples.size());
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    if (!written)
        std::fprintf(stderr, "makecues: %s: %s\n", path.c_str(), sf_strerror(file));
    return sf_close(file) == 0 && written;
}

// Tick, final-ten tick an octave higher, and a rising C major chime.
const std::vector<Cue> cues = {
    {"1.wav", 0.050, {{880, 0, 0.45, 0.010}, {2640, 0, 0.08, 0.004}}},
    {"2.wav", 0.080, {{1760, 0, 0.45, 0.018}, {3520, 0, 0.06, 0.006}}},
    {"3.wav", 1.600,
     {{1046.50, 0.00, 0.30, 0.45}, {2093.00, 0.00, 0.05, 0.15},
      {1318.51, 0.16, 0.28, 0.45}, {2637.02, 0.16, 0.05, 0.15},
      {1567.98, 0.32, 0.28, 0.55}, {3135.96, 0.32, 0.05, 0.18}}},
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makecues <output-dir>\n");
        return 2;
    }
    for (const Cue &cue : cues) {
        if (!write(std::string(argv[1]) + '/' + cue.fileName, render(cue)))
            return 1;
    }
    return 0;
}
