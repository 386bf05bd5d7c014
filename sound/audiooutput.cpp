// SPDX-License-Identifier: MIT
#include "audiooutput.h"

#include "cuestream.h"

#include <algorithm>
#include <chrono>

namespace {

// Frames per pass of the device's thread; docs/benchmarks-history.md ("The
// sound device between cues") says how it was chosen.
constexpr Uint16 deviceFrames = 512;

qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

AudioOutput::~AudioOutput()
{
    release();
}

// Some of SDL's drivers keep a thread of their own while the subsystem is
// up, listening to the sound server, so the subsystem goes with the device.
void AudioOutput::release()
{
    closeDevice();
    if (m_audioInitialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_audioInitialised = false;
}

void AudioOutput::start(std::shared_ptr<CueStream> stream)
{
    stop();
    if (!stream || !ensureDevice())
        return;
    SDL_LockAudioDevice(m_device);
    m_stream.swap(stream);
    m_soundStartedAt = 0;
    m_sounding = true;
    SDL_UnlockAudioDevice(m_device);
    resume();
}

void AudioOutput::stop()
{
    if (!m_device)
        return;
    std::shared_ptr<CueStream> leftover;
    SDL_LockAudioDevice(m_device);
    m_stream.swap(leftover);
    m_sounding = false;
    SDL_UnlockAudioDevice(m_device);
}

bool AudioOutput::isSounding() const
{
    return m_sounding && m_device && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PLAYING;
}

// The thread blocks on the lock at the start of its next pass, right
// before it would ask for samples, so resuming sounds without delay.
void AudioOutput::park()
{
    if (m_device && !m_parked) {
        SDL_LockAudioDevice(m_device);
        m_parked = true;
    }
}

void AudioOutput::prepare()
{
    if (!m_device && ensureDevice())
        park();
}

void AudioOutput::resume()
{
    if (m_parked) {
        m_parked = false;
        SDL_UnlockAudioDevice(m_device);
    }
}

// A device that went away stays stopped for good, so it is replaced. After
// a failed start the output stays silent until told to retry, rather than
// probe again on every cue, which costs time and fills the terminal with
// driver complaints.
bool AudioOutput::ensureDevice()
{
    if (m_device && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED)
        closeDevice();
    if (!m_device && !m_unavailable) {
        if (initAudio())
            openDevice();
        m_unavailable = m_device == 0;
    }
    return m_device != 0;
}

void AudioOutput::retryDevice()
{
    m_unavailable = false;
}

bool AudioOutput::initAudio()
{
    if (!m_audioInitialised) {
        // SDL would otherwise take over SIGINT and SIGTERM for its event queue.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Streams made while the audio is up would convert through
        // libsamplerate where the machine's hint asks for it, and SDL unloads
        // it with the audio while cue streams and their readers live on.
        // SDL's own resampler needs nothing of the audio subsystem.
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_RESAMPLING_MODE, "default", SDL_HINT_OVERRIDE);
        m_audioInitialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return m_audioInitialised;
}

// The format is fixed, SDL converting where the hardware differs, so cue
// streams can be converted before the device is open.
void AudioOutput::openDevice()
{
    SDL_AudioSpec wanted{};
    wanted.freq = DeviceFormat::sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = DeviceFormat::channels;
    wanted.samples = deviceFrames;
    wanted.callback = &AudioOutput::feedDevice;
    wanted.userdata = this;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &m_deviceSpec, 0);
    if (m_device)
        SDL_PauseAudioDevice(m_device, 0);
}

void AudioOutput::closeDevice()
{
    resume();
    if (m_device)
        SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_stream.reset();
    m_sounding = false;
}

void AudioOutput::setEndNotifier(std::function<void()> notifier)
{
    m_endNotifier = std::move(notifier);
}

qint64 AudioOutput::soundStartedAt() const
{
    return m_soundStartedAt;
}

double AudioOutput::bufferMs() const
{
    return m_device ? 1000.0 * m_deviceSpec.samples / m_deviceSpec.freq : 0.0;
}

// Runs on SDL's audio thread with the device lock held.
void SDLCALL AudioOutput::feedDevice(void *output, Uint8 *data, int length)
{
    static_cast<AudioOutput *>(output)->fill(reinterpret_cast<float *>(data), length / qsizetype(sizeof(float)));
}

void AudioOutput::fill(float *samples, qsizetype count)
{
    const qsizetype filled = m_stream ? m_stream->take(samples, count) : 0;
    std::fill(samples + filled, samples + count, 0.0f);
    if (!m_stream)
        return;
    if (m_soundStartedAt == 0 && std::any_of(samples, samples + filled, [](float sample) { return sample != 0; }))
        m_soundStartedAt = monotonicNs();
    if (m_stream->isDrained() && m_sounding.exchange(false) && m_endNotifier)
        m_endNotifier();
}
