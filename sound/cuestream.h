// SPDX-License-Identifier: MIT
#pragma once

#include "samplering.h"

#include <SDL.h>

#include <atomic>
#include <memory>
#include <semaphore>
#include <vector>

class SampleSource;

// What the sound device is opened for, so that a cue can be converted to
// it before the device is even open.
namespace DeviceFormat {
inline constexpr int sampleRate = 48000;
inline constexpr int channels = 2;
} // namespace DeviceFormat

// One cue on its way to the device. Its samples are decoded and converted
// to the device's format away from the audio thread, into a bounded ring
// that the audio thread drains: the first ones when the stream is made, so
// that it sounds at once, the rest on a reader thread of its own that keeps
// the ring filled ahead of the device. Nobody ever waits for that reader:
// a stream let go while it sleeps goes at once, one let go during a read
// goes on the reader's thread once the read returns.
class CueStream : public std::enable_shared_from_this<CueStream>
{
    struct Private
    {
    };

public:
    // Throws AppError with the reason when the source's rate or channel
    // count cannot be converted for the device.
    static std::shared_ptr<CueStream> create(std::unique_ptr<SampleSource> source);

    CueStream(Private, std::unique_ptr<SampleSource> source);
    ~CueStream();

    CueStream(const CueStream &) = delete;
    CueStream &operator=(const CueStream &) = delete;

    // Lets the reader go; returns at once.
    void cancel();

    // The audio thread's side: copies up to count interleaved samples in
    // the device's format and returns how many it copied.
    qsizetype take(float *samples, qsizetype count);
    // True once the last sample has been taken.
    bool isDrained() const;

private:
    // The output keeps SDL to its own resampler, so a converter may be
    // used and freed after SDL's audio has gone.
    struct ConverterDeleter
    {
        void operator()(SDL_AudioStream *converter) const { SDL_FreeAudioStream(converter); }
    };

    // What the reader sleeps on. It outlives the stream, which the reader
    // holds only while it decodes.
    struct ReaderWake
    {
        // Set by the reader before it sleeps; the audio thread wakes it
        // once half the ring is free again.
        std::atomic<bool> waiting = false;
        std::counting_semaphore<> semaphore{0};
    };

    static void readAhead(const std::weak_ptr<CueStream> &stream, const std::shared_ptr<ReaderWake> &wake);
    bool startReader();
    bool fillRing();
    bool moveConverted();
    void decodeChunk();

    std::unique_ptr<SampleSource> m_source;
    std::unique_ptr<SDL_AudioStream, ConverterDeleter> m_converter;
    std::vector<float> m_decoded;
    std::vector<float> m_converted;
    bool m_sourceDone = false;

    SampleRing m_ring;
    std::atomic<bool> m_ended = false;
    std::atomic<bool> m_cancelled = false;
    std::shared_ptr<ReaderWake> m_wake = std::make_shared<ReaderWake>();
};
