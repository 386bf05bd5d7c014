// SPDX-License-Identifier: MIT
#include "audiooutput.h"

#include "samplesource.h"

#include <algorithm>

namespace {

constexpr int framesPerRead = 1024;
// SDL converts up to 8 channels, and the sizing of its resampler's buffers
// overflows for the rates in the millions that a broken header may claim.
constexpr int maxChannels = 8;
constexpr int minSampleRate = 1000;
constexpr int maxSampleRate = 768000;

bool isPlayable(const SampleSource &source)
{
    return source.channels() >= 1 && source.channels() <= maxChannels
           && source.sampleRate() >= minSampleRate && source.sampleRate() <= maxSampleRate;
}

} // namespace

AudioOutput::~AudioOutput()
{
    closeDevice();
    if (m_audioInitialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::start(SampleSource *source)
{
    stop();
    if (!isPlayable(*source) || !ensureDevice())
        return;
    StreamPointer stream = streamFor(*source);
    if (!stream)
        return;
    std::vector<float> readBuffer(std::size_t(framesPerRead) * source->channels());

    SDL_LockAudioDevice(m_device);
    m_source = source;
    m_stream.swap(stream);
    m_readBuffer.swap(readBuffer);
    m_sourceEnded = false;
    m_sounding = true;
    SDL_UnlockAudioDevice(m_device);
}

void AudioOutput::stop()
{
    if (!m_device)
        return;
    StreamPointer leftover;
    SDL_LockAudioDevice(m_device);
    m_source = nullptr;
    m_stream.swap(leftover);
    m_sourceEnded = true;
    m_sounding = false;
    SDL_UnlockAudioDevice(m_device);
}

bool AudioOutput::isSounding() const
{
    return m_sounding && m_device && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PLAYING;
}

// A device that went away stays stopped for good, so it is replaced. After
// a failed start the output stays silent rather than probe again on every
// cue, which costs time and fills the terminal with driver complaints.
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

bool AudioOutput::initAudio()
{
    if (!m_audioInitialised) {
        // SDL would otherwise take over SIGINT and SIGTERM for its event queue.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        m_audioInitialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return m_audioInitialised;
}

void AudioOutput::openDevice()
{
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &AudioOutput::feedDevice;
    wanted.userdata = this;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &m_deviceSpec, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (m_device)
        SDL_PauseAudioDevice(m_device, 0);
}

void AudioOutput::closeDevice()
{
    if (m_device)
        SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_source = nullptr;
    m_stream.reset();
    m_sourceEnded = true;
    m_sounding = false;
}

AudioOutput::StreamPointer AudioOutput::streamFor(const SampleSource &source) const
{
    return StreamPointer(SDL_NewAudioStream(AUDIO_F32SYS, Uint8(source.channels()),
                                            source.sampleRate(), m_deviceSpec.format,
                                            m_deviceSpec.channels, m_deviceSpec.freq));
}

// Runs on SDL's audio thread with the device lock held.
void SDLCALL AudioOutput::feedDevice(void *output, Uint8 *data, int length)
{
    auto *self = static_cast<AudioOutput *>(output);
    const int filled = self->m_source ? self->fill(data, length) : 0;
    SDL_memset(data + filled, self->m_deviceSpec.silence, std::size_t(length - filled));
}

int AudioOutput::fill(Uint8 *data, int length)
{
    while (!m_sourceEnded && SDL_AudioStreamAvailable(m_stream.get()) < length)
        pullFromSource();
    const int filled = std::max(SDL_AudioStreamGet(m_stream.get(), data, length), 0);
    if (m_sourceEnded && SDL_AudioStreamAvailable(m_stream.get()) == 0)
        m_sounding = false;
    return filled;
}

void AudioOutput::pullFromSource()
{
    const int channels = m_source->channels();
    const qsizetype frames = m_source->read(m_readBuffer.data(), framesPerRead);
    const int bytes = int(frames * channels * qsizetype(sizeof(float)));
    if (frames <= 0 || SDL_AudioStreamPut(m_stream.get(), m_readBuffer.data(), bytes) != 0) {
        m_sourceEnded = true;
        SDL_AudioStreamFlush(m_stream.get());
    }
}
