// SPDX-License-Identifier: MIT
#include "cueplayer.h"

#include "audiooutput.h"
#include "cuefile.h"
#include "cuestream.h"
#include "diskfile.h"

namespace {

// Longer than the rest between two cues a second apart, so a running
// countdown keeps its device; short enough that an idle timer is soon
// back to nothing.
constexpr int releaseAfterMs = 1500;

std::unique_ptr<SampleSource> openCueFile(const QString &path)
{
    return std::make_unique<CueFile>(path);
}

} // namespace

CuePlayer::CuePlayer(QObject *parent)
    : QObject(parent)
    , m_openSource(openCueFile)
    , m_output(std::make_unique<AudioOutput>())
{
    m_release.setSingleShot(true);
    m_release.setInterval(releaseAfterMs);
    connect(&m_release, &QTimer::timeout, this, &CuePlayer::releaseDevice);
    m_output->setEndNotifier([this] { QMetaObject::invokeMethod(this, &CuePlayer::cueEnded, Qt::QueuedConnection); });
}

CuePlayer::~CuePlayer()
{
    close();
}

void CuePlayer::setFileName(const QString &fileName)
{
    m_fileName = fileName;
}

QString CuePlayer::fileName() const
{
    return m_fileName;
}

void CuePlayer::open()
{
    close();
    m_stream = CueStream::create(openSource());
    m_open = true;
    m_played = false;
}

// A broken cue is tried every second, and libsndfile leaks a little on
// some failed opens: contents the decoder refused fail again the same way,
// without being decoded, until the file changes.
std::unique_ptr<SampleSource> CuePlayer::openSource()
{
    const auto failed = m_failures.constFind(m_fileName);
    if (failed != m_failures.constEnd() && failed->identity == fileIdentity(m_fileName))
        throw AppError(failed->message);
    m_failures.remove(m_fileName);
    try {
        return m_openSource(m_fileName);
    } catch (const CueOpenError &error) {
        if (!error.rejectedFile().isEmpty())
            m_failures.insert(m_fileName, {error.rejectedFile(), error.message()});
        throw;
    }
}

void CuePlayer::play()
{
    if (!m_open)
        return;
    if (m_played)
        restartStream();
    m_played = true;
    m_release.stop();
    m_output->start(m_stream);
}

// A stream plays once: playing again starts the file anew. A failure here
// is not reported, as with any failure to start playing.
void CuePlayer::restartStream()
{
    if (m_stream)
        m_stream->cancel();
    m_stream.reset();
    try {
        m_stream = CueStream::create(openSource());
    } catch (const AppError &) {
    }
}

void CuePlayer::cueEnded()
{
    if (!m_output->isSounding()) {
        m_output->park();
        m_release.start();
    }
}

void CuePlayer::releaseDevice()
{
    m_output->stop();
    m_output->release();
}

void CuePlayer::close()
{
    m_output->stop();
    m_output->park();
    if (m_stream)
        m_stream->cancel();
    m_stream.reset();
    m_open = false;
    if (!m_release.isActive())
        m_release.start();
}

bool CuePlayer::isOpen() const
{
    return m_open;
}

bool CuePlayer::isSounding() const
{
    return m_output->isSounding();
}

qint64 CuePlayer::soundStartedAt() const
{
    return m_output->soundStartedAt();
}

double CuePlayer::deviceBufferMs() const
{
    return m_output->bufferMs();
}

void CuePlayer::retryDevice()
{
    m_output->retryDevice();
}

void CuePlayer::prepareDevice()
{
    if (m_output->prepare())
        m_release.start();
}

void CuePlayer::setSourceOpener(SourceOpener opener)
{
    m_openSource = std::move(opener);
}
