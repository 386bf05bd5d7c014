// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <vector>

class SampleSource;

// The sound device, opened on first use and kept for later sounds. Samples
// are pulled from one source at a time on SDL's audio thread and converted
// to whatever the device takes. Without a working device everything here
// quietly does nothing.
class AudioOutput
{
public:
    AudioOutput() = default;
    ~AudioOutput();

    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    // Replaces whatever is sounding with the source, from where it stands.
    void start(SampleSource *source);
    // Once this returns the audio thread no longer touches the source.
    void stop();
    bool isSounding() const;
    // Closes the device, whose thread would otherwise keep waking to play
    // silence; the next start opens it again.
    void closeDevice();

private:
    struct StreamDeleter
    {
        void operator()(SDL_AudioStream *stream) const { SDL_FreeAudioStream(stream); }
    };
    using StreamPointer = std::unique_ptr<SDL_AudioStream, StreamDeleter>;

    bool ensureDevice();
    bool initAudio();
    void openDevice();
    StreamPointer streamFor(const SampleSource &source) const;

    static void SDLCALL feedDevice(void *output, Uint8 *data, int length);
    int fill(Uint8 *data, int length);
    void pullFromSource();

    bool m_audioInitialised = false;
    bool m_unavailable = false;
    SDL_AudioDeviceID m_device = 0;
    SDL_AudioSpec m_deviceSpec{};

    // Shared with the audio thread; changed only under the device lock.
    SampleSource *m_source = nullptr;
    StreamPointer m_stream;
    std::vector<float> m_readBuffer;
    bool m_sourceEnded = true;
    std::atomic<bool> m_sounding = false;
};
