// SPDX-License-Identifier: MIT
#include "audiooutput.h"

#include "cueschedule.h"
#include "cuestream.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

// Frames per pass of the device's thread; docs/benchmarks-history.md ("The
// sound device between cues", "The silence before a cue") says how it was
// chosen: PipeWire runs its graph at this size, and a cue is placed within
// one of its cycles.
constexpr Uint16 deviceFrames = 256;
constexpr qint64 restsForever = std::numeric_limits<qint64>::max();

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

// A stream is placed at the same distance after it was asked for, whether
// the device runs its silence or wakes from rest for it (its silence came
// late), so that cues stay a Tick apart. The silence that ran before it has
// done its work.
void AudioOutput::start(std::shared_ptr<CueStream> stream, qint64 askedAtNs)
{
    stop();
    if (!stream || !ensureDevice())
        return;
    {
        const std::lock_guard lock(m_mutex);
        const qint64 now = CueSchedule::nowNs();
        m_stream.swap(stream);
        m_dueAt = CueSchedule::dueAt(askedAtNs != 0 ? askedAtNs : now);
        m_restUntil = 0;
        if (m_silenceFrom <= now)
            m_silenceFrom = 0;
        m_soundStartedAt = 0;
        m_sounding = true;
    }
    m_restChanged.notify_one();
}

void AudioOutput::stop()
{
    if (!m_device)
        return;
    std::shared_ptr<CueStream> leftover;
    const std::lock_guard lock(m_mutex);
    m_stream.swap(leftover);
    m_sounding = false;
}

bool AudioOutput::isSounding() const
{
    return m_sounding && m_device && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PLAYING;
}

// The thread rests at the start of its next pass, right before it would
// ask for samples, so a start sounds without delay; until the silence before
// the next cue, if one is due.
void AudioOutput::park()
{
    if (!m_device)
        return;
    const std::lock_guard lock(m_mutex);
    if (m_restUntil == 0)
        m_restUntil = m_silenceFrom != 0 ? m_silenceFrom : restsForever;
}

void AudioOutput::prepare()
{
    if (!m_device && ensureDevice())
        park();
}

// A sounding device takes it up once it parks.
void AudioOutput::playSilenceFrom(qint64 atNs)
{
    if (!m_device)
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_silenceFrom = atNs;
        if (m_restUntil != 0)
            m_restUntil = atNs;
    }
    m_restChanged.notify_one();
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
    m_restUntil = 0;
    if (m_device)
        SDL_PauseAudioDevice(m_device, 0);
}

// The thread must leave its rest for SDL to end it.
void AudioOutput::closeDevice()
{
    if (!m_device)
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_restChanged.notify_one();
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_closing = false;
    m_restUntil = 0;
    m_silenceFrom = 0;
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

// The first audible sample leaves as far into the pass as it stands.
void AudioOutput::fill(float *samples, qsizetype count)
{
    std::unique_lock lock(m_mutex);
    rest(lock);
    const qint64 passNs = CueSchedule::nowNs();
    const int channels = m_deviceSpec.channels;
    qsizetype silent = 0;
    if (m_stream && m_dueAt != 0) {
        silent = channels * CueSchedule::framesBeforeDue(m_dueAt, passNs, m_deviceSpec.freq, count / channels);
        if (silent < count)
            m_dueAt = 0;
    }
    std::fill(samples, samples + silent, 0.0f);
    const qsizetype filled = m_stream ? m_stream->take(samples + silent, count - silent) : 0;
    std::fill(samples + silent + filled, samples + count, 0.0f);
    if (!m_stream)
        return;
    if (m_soundStartedAt == 0) {
        const float *const begin = samples + silent;
        const float *const end = begin + filled;
        const float *const audible = std::find_if(begin, end, [](float sample) { return sample != 0; });
        if (audible != end)
            m_soundStartedAt = passNs + (audible - samples) / channels * 1'000'000'000 / m_deviceSpec.freq;
    }
    if (m_stream->isDrained() && m_sounding.exchange(false) && m_endNotifier)
        m_endNotifier();
}

// Silence asked for before a cue that does not come stops after a while.
void AudioOutput::rest(std::unique_lock<std::mutex> &lock)
{
    while (m_restUntil != 0 && !m_closing) {
        const qint64 now = CueSchedule::nowNs();
        if (m_restUntil != restsForever && now >= m_restUntil) {
            if (now - m_restUntil < CueSchedule::silenceLimitNs)
                return;
            m_restUntil = restsForever;
        }
        if (m_restUntil == restsForever)
            m_restChanged.wait(lock);
        else
            m_restChanged.wait_until(lock, std::chrono::steady_clock::time_point(std::chrono::nanoseconds(m_restUntil)));
    }
}
