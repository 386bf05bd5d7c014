// SPDX-License-Identifier: MIT
#include "cueplayer.h"

#include "apperror.h"
#include "audiooutput.h"
#include "cueschedule.h"
#include "cuestream.h"

#include <utility>

namespace {

// Longer than the rest between two cues a second apart, so a running
// countdown keeps its device; short enough that an idle timer is soon
// back to nothing.
constexpr int releaseAfterMs = 1500;
// How long the window waits for a cue's file: many times what a local file
// takes, and short enough that the two cues of the Tick at zero, the last
// tick and the end cue, fit in one frame, so the window paints on time.
constexpr std::chrono::milliseconds openWait{8};
// A cue whose file answers later than this after its play() is skipped:
// it would sound nearer the next Tick than its own.
constexpr qint64 latestStartMs = 500;

} // namespace

CuePlayer::CuePlayer(QObject *parent)
    : QObject(parent)
    , m_files(this, [this](const std::shared_ptr<CueOpening> &opening) { openingArrived(opening); })
    , m_output(std::make_unique<AudioOutput>())
{
    m_release.setSingleShot(true);
    m_release.setInterval(releaseAfterMs);
    connect(&m_release, &QTimer::timeout, this, &CuePlayer::releaseDevice);
    m_output->setEndNotifier([this] { QMetaObject::invokeMethod(this, &CuePlayer::restIfQuiet, Qt::QueuedConnection); });
}

CuePlayer::~CuePlayer()
{
    m_files.stopAnswers();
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
    const qint64 askedAt = CueSchedule::nowNs();
    close();
    m_askedAt = askedAt;
    m_open = true;
    m_played = false;
    const std::shared_ptr<CueOpening> opening = m_files.start(m_fileName, true);
    if (opening->waitFor(openWait))
        takeOutcome(*opening);
    else
        m_opening = opening;
}

// The opening's cue is the one open now; throws its failure.
void CuePlayer::takeOutcome(CueOpening &opening)
{
    CueOpening::Outcome outcome = m_files.learnFrom(opening);
    m_stream = std::move(outcome.stream);
    if (outcome.failed) {
        m_open = false;
        throw AppError(outcome.failure);
    }
}

// Also for openings given up on: their failures still count, and their
// sound goes with them.
void CuePlayer::openingArrived(const std::shared_ptr<CueOpening> &opening)
{
    const bool current = opening == m_opening;
    const bool reportLateFailure = m_files.reportsLateFailure(opening);
    CueOpening::Outcome outcome = m_files.learnFrom(*opening);
    if (outcome.failed && reportLateFailure)
        emit openFailed(outcome.failure);
    if (!current)
        return;
    m_opening.reset();
    const bool playWaiting = m_playWaiting.isValid();
    const bool inTime = playWaiting && !m_playWaiting.hasExpired(latestStartMs);
    m_playWaiting.invalidate();
    m_stream = std::move(outcome.stream);
    m_open = !outcome.failed;
    if (!m_open || !playWaiting)
        return;
    if (inTime)
        startSound();
    else
        close();
}

void CuePlayer::play()
{
    if (!m_open)
        return;
    if (m_opening) {
        if (!m_playWaiting.isValid())
            m_playWaiting.start();
        return;
    }
    if (m_played) {
        restartStream();
        if (m_opening)
            return;
    }
    startSound();
}

// A stream plays once: playing again starts the file anew. A failure here
// is not reported, as with any failure to start playing.
void CuePlayer::restartStream()
{
    if (m_stream)
        m_stream->cancel();
    m_stream.reset();
    const std::shared_ptr<CueOpening> opening = m_files.start(m_fileName, false);
    if (!opening->waitFor(openWait)) {
        m_opening = opening;
        m_playWaiting.start();
        return;
    }
    try {
        takeOutcome(*opening);
    } catch (const AppError &) {
        m_open = true;
    }
}

// A cue that does not sound, for its file or for the device, lets the
// device go all the same.
void CuePlayer::startSound()
{
    m_played = true;
    m_silenceFrom = 0;
    m_release.stop();
    m_output->start(m_stream, std::exchange(m_askedAt, 0));
    restIfQuiet();
}

void CuePlayer::restIfQuiet()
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
    m_opening.reset();
    m_playWaiting.invalidate();
    m_askedAt = 0;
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

bool CuePlayer::isOpening() const
{
    return m_opening != nullptr;
}

bool CuePlayer::isSounding() const
{
    return m_playWaiting.isValid() || m_output->isSounding();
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

// Let go again unless a cue comes, also when the device would not open.
void CuePlayer::prepareDevice(std::chrono::milliseconds untilTick)
{
    // Opening the device takes a while.
    const qint64 tickNs = CueSchedule::nowNs() + std::chrono::nanoseconds(untilTick).count();
    m_output->prepare();
    restIfQuiet();
    m_silenceFrom = CueSchedule::silenceFrom(tickNs);
    m_output->playSilenceFrom(m_silenceFrom);
}

qint64 CuePlayer::silenceFrom() const
{
    return m_silenceFrom;
}

void CuePlayer::setSourceOpener(SourceOpener opener)
{
    m_files.setSourceOpener(std::move(opener));
}
