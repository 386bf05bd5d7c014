// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <SDL.h>

#include <atomic>
#include <functional>
#include <memory>

class CueStream;

// The sound device, opened on first use and kept for later sounds. The
// audio thread only copies what a cue stream has ready; it never reads or
// decodes. Between cues the device is parked: SDL keeps its thread cycling
// through silence while a device is open, so the output holds the device's
// lock instead, which stops that thread until the next cue releases it at
// once. Without a working device everything here quietly does nothing.
class AudioOutput
{
public:
    AudioOutput() = default;
    ~AudioOutput();

    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    // Replaces whatever is sounding with the stream, from where it stands.
    void start(std::shared_ptr<CueStream> stream);
    // Once this returns the audio thread no longer touches the stream.
    void stop();
    bool isSounding() const;
    // Stops the device's thread until the next start.
    void park();
    // Opens the device ahead of a cue, parked.
    void prepare();
    // Lets the device and the sound system go, so nothing of them runs.
    void release();
    // After a failed start of the device, the next start tries once more.
    void retryDevice();

    // Called on the audio thread when the last sample of a stream has gone
    // to the device.
    void setEndNotifier(std::function<void()> notifier);
    // When the first sample of the last started stream that is not silence
    // left for the device, in nanoseconds of the monotonic clock; 0 until then.
    qint64 soundStartedAt() const;
    // What one pass of the device's thread hands over, as time.
    double bufferMs() const;

private:
    // Lets the device go; the next start opens one again.
    void closeDevice();
    bool ensureDevice();
    bool initAudio();
    void openDevice();
    void resume();

    static void SDLCALL feedDevice(void *output, Uint8 *data, int length);
    void fill(float *samples, qsizetype count);

    bool m_audioInitialised = false;
    bool m_unavailable = false;
    bool m_parked = false;
    SDL_AudioDeviceID m_device = 0;
    SDL_AudioSpec m_deviceSpec{};
    std::function<void()> m_endNotifier;

    // Shared with the audio thread; changed only under the device lock.
    std::shared_ptr<CueStream> m_stream;
    std::atomic<bool> m_sounding = false;
    std::atomic<qint64> m_soundStartedAt = 0;
};
