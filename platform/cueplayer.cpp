// SPDX-License-Identifier: MIT
#include "cueplayer.h"

#include "audiooutput.h"
#include "cuefile.h"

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
    m_file = std::make_unique<CueFile>(m_fileName);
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
