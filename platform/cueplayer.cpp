// SPDX-License-Identifier: MIT
#include "cueplayer.h"

#include "apperror.h"
#include "audiooutput.h"
#include "cuefile.h"
#include "diskfile.h"

namespace {

// Longer than the second between two Ticks, so a running countdown keeps
// its device.
constexpr int quietReleaseMs = 3000;

} // namespace

CuePlayer::CuePlayer(QObject *parent)
    : QObject(parent)
    , m_output(std::make_unique<AudioOutput>())
{
    m_quietRelease.setSingleShot(true);
    m_quietRelease.setInterval(quietReleaseMs);
    connect(&m_quietRelease, &QTimer::timeout, this, &CuePlayer::releaseDeviceWhenQuiet);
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
    // A broken cue is tried every second, and libsndfile leaks a little on
    // some failed opens: a file that failed and has not changed since fails
    // again the same way without being decoded.
    const QByteArray identity = fileIdentity(m_fileName);
    const auto failed = m_failures.constFind(m_fileName);
    if (failed != m_failures.constEnd() && !identity.isEmpty() && failed->identity == identity)
        throw AppError(failed->message);
    try {
        m_file = std::make_unique<CueFile>(m_fileName);
        m_failures.remove(m_fileName);
    } catch (const AppError &error) {
        m_failures.insert(m_fileName, {identity, error.message()});
        throw;
    }
}

void CuePlayer::play()
{
    if (!m_file)
        return;
    // The audio thread reads the file, so it lets go before the seek.
    m_output->stop();
    if (m_file->rewind())
        m_output->start(m_file.get());
    m_quietRelease.start();
}

void CuePlayer::releaseDeviceWhenQuiet()
{
    if (m_output->isSounding()) {
        m_quietRelease.start();
        return;
    }
    m_output->stop();
    m_output->closeDevice();
}

void CuePlayer::close()
{
    m_output->stop();
    m_file.reset();
}

bool CuePlayer::isOpen() const
{
    return m_file != nullptr;
}

bool CuePlayer::isSounding() const
{
    return m_output->isSounding();
}
