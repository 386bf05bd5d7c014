// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class CueStream;

// The sound device, opened on first use and kept for later sounds. The
// audio thread only copies what a cue stream has ready; it never reads or
// decodes. Between cues the device is parked: SDL keeps its thread cycling
// through silence while a device is open, so that thread waits in its pass
// instead, until the next cue wakes it at once or until the silence asked
// for before a cue is due. Without a working device everything here quietly
// does nothing.
class AudioOutput
{
public:
    AudioOutput() = default;
    ~AudioOutput();

    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    // Replaces whatever is sounding with the stream, from where it stands;
    // on a running device placed after the time it was asked for, in
    // nanoseconds of the monotonic clock, or now.
    void start(std::shared_ptr<CueStream> stream, qint64 askedAtNs = 0);
    // Once this returns the audio thread no longer touches the stream.
    void stop();
    bool isSounding() const;
    // Stops the device's thread until the next start, unless it is to play
    // silence before a cue.
    void park();
    // Opens the device ahead of a cue, parked.
    void prepare();
    // Has the parked device play silence from then on, in nanoseconds of
    // the monotonic clock, so that the sound server's stream runs when the
    // next stream starts; that one is then placed in the silence at a fixed
    // distance after its start. The silence stops if no stream comes.
    void playSilenceFrom(qint64 atNs);
    // Lets the device and the sound system go, so nothing of them runs.
    void release();
    // After a failed start of the device, the next start tries once more.
    void retryDevice();

    // Called on the audio thread when the last sample of a stream has gone
    // to the device.
    void setEndNotifier(std::function<void()> notifier);
    // When the first sample of the last started stream that is not silence
    // left for the device, as far into its pass as it stands, in nanoseconds
    // of the monotonic clock; 0 until then.
    qint64 soundStartedAt() const;
    // What one pass of the device's thread hands over, as time.
    double bufferMs() const;

private:
    // Lets the device go; the next start opens one again.
    void closeDevice();
    bool ensureDevice();
    bool initAudio();
    void openDevice();

    static void SDLCALL feedDevice(void *output, Uint8 *data, int length);
    void fill(float *samples, qsizetype count);
    void rest(std::unique_lock<std::mutex> &lock);

    bool m_audioInitialised = false;
    bool m_unavailable = false;
    SDL_AudioDeviceID m_device = 0;
    SDL_AudioSpec m_deviceSpec{};
    std::function<void()> m_endNotifier;

    // Shared with the audio thread, under the mutex.
    std::mutex m_mutex;
    std::condition_variable m_restChanged;
    std::shared_ptr<CueStream> m_stream;
    // When the stream sounds on a running device; 0 for at once.
    qint64 m_dueAt = 0;
    // While not 0 the audio thread waits in its pass until then, on the
    // monotonic clock; restsForever until woken.
    qint64 m_restUntil = 0;
    // When the silence before the next cue starts; 0 when none is due.
    qint64 m_silenceFrom = 0;
    bool m_closing = false;
    std::atomic<bool> m_sounding = false;
    std::atomic<qint64> m_soundStartedAt = 0;
};
