// SPDX-License-Identifier: MIT
#include "cuestream.h"

#include "apperror.h"
#include "samplesource.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace {

// Decoded a chunk at a time: about 90 ms at the usual rates, which holds a
// whole short tick, so most cues need no reader at all.
constexpr qsizetype framesPerChunk = 4096;
// About a sixth of a second of sound in the device's format.
constexpr qsizetype ringSamples = 8192 * DeviceFormat::channels;
constexpr qsizetype movedSamples = 4096;
// SDL converts up to 8 channels, and the sizing of its resampler's buffers
// overflows for the rates in the millions that a broken header may claim.
constexpr int maxChannels = 8;
constexpr int minSampleRate = 1000;
constexpr int maxSampleRate = 768000;

void checkPlayable(const SampleSource &source)
{
    if (source.channels() < 1 || source.channels() > maxChannels)
        throw AppError(QStringLiteral("Cannot play %1 channels, only 1 to %2").arg(source.channels()).arg(maxChannels));
    if (source.sampleRate() < minSampleRate || source.sampleRate() > maxSampleRate)
        throw AppError(QStringLiteral("Cannot play a sample rate of %1 Hz, only %2 to %3 Hz")
                               .arg(source.sampleRate())
                               .arg(minSampleRate)
                               .arg(maxSampleRate));
}

} // namespace

std::shared_ptr<CueStream> CueStream::create(std::unique_ptr<SampleSource> source)
{
    checkPlayable(*source);
    auto stream = std::make_shared<CueStream>(Private(), std::move(source));
    if (!stream->m_converter)
        throw AppError(QStringLiteral("Cannot convert the sound for the sound device"));
    // The first chunk is read here, so that the cue sounds at once; the
    // rest by the reader. Without a reader the cue ends after that chunk.
    stream->decodeChunk();
    const bool whole = stream->moveConverted() && stream->m_sourceDone;
    if (whole || !stream->startReader())
        stream->m_ended.store(true, std::memory_order_release);
    return stream;
}

bool CueStream::startReader()
{
    try {
        std::thread(readAhead, weak_from_this(), m_wake).detach();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

CueStream::CueStream(Private, std::unique_ptr<SampleSource> source)
    : m_source(std::move(source))
    , m_converter(SDL_NewAudioStream(AUDIO_F32SYS, Uint8(m_source->channels()), m_source->sampleRate(), AUDIO_F32SYS,
                                     DeviceFormat::channels, DeviceFormat::sampleRate))
    , m_decoded(std::size_t(framesPerChunk * m_source->channels()))
    , m_converted(std::size_t(movedSamples))
    , m_ring(ringSamples)
{
}

// The reader wakes to find the stream gone.
CueStream::~CueStream()
{
    m_wake->semaphore.release();
}

void CueStream::cancel()
{
    m_cancelled = true;
    m_wake->semaphore.release();
}

void CueStream::readAhead(const std::weak_ptr<CueStream> &weakStream, const std::shared_ptr<ReaderWake> &wake)
{
    for (;;) {
        {
            const std::shared_ptr<CueStream> stream = weakStream.lock();
            if (!stream)
                return;
            wake->waiting = true;
            if (!stream->fillRing())
                return;
            if (stream->m_ring.freeSpace() >= stream->m_ring.capacity() / 2)
                continue;
        }
        wake->semaphore.acquire();
    }
}

// Fills the ring as far as it goes; false once the whole cue is in it.
bool CueStream::fillRing()
{
    while (!m_cancelled && moveConverted()) {
        if (m_sourceDone) {
            m_ended.store(true, std::memory_order_release);
            return false;
        }
        decodeChunk();
    }
    return !m_cancelled;
}

// True when the converter ran dry, false when the ring is full. SDL hands
// out whole frames only.
bool CueStream::moveConverted()
{
    while (m_ring.freeSpace() >= DeviceFormat::channels) {
        qsizetype wanted = std::min<qsizetype>(m_ring.freeSpace(), qsizetype(m_converted.size()));
        wanted -= wanted % DeviceFormat::channels;
        const int bytes = SDL_AudioStreamGet(m_converter.get(), m_converted.data(), int(wanted * sizeof(float)));
        if (bytes <= 0)
            return true;
        m_ring.push(m_converted.data(), bytes / qsizetype(sizeof(float)));
    }
    return false;
}

// A short read is the end of the sound, as is a read error.
void CueStream::decodeChunk()
{
    const qsizetype frames = std::max<qsizetype>(m_source->read(m_decoded.data(), framesPerChunk), 0);
    const int bytes = int(frames * m_source->channels() * qsizetype(sizeof(float)));
    const bool converted = frames == 0 || SDL_AudioStreamPut(m_converter.get(), m_decoded.data(), bytes) == 0;
    if (!converted || frames < framesPerChunk) {
        SDL_AudioStreamFlush(m_converter.get());
        m_sourceDone = true;
    }
}

qsizetype CueStream::take(float *samples, qsizetype count)
{
    const qsizetype taken = m_ring.pop(samples, count);
    if (m_ring.freeSpace() >= m_ring.capacity() / 2 && m_wake->waiting.exchange(false))
        m_wake->semaphore.release();
    return taken;
}

bool CueStream::isDrained() const
{
    return m_ended.load(std::memory_order_acquire) && m_ring.available() == 0;
}
