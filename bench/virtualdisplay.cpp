// SPDX-License-Identifier: MIT
#include "virtualdisplay.h"

#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace {

// Starts a private Xvfb on a display number that looks free and waits until clients can connect.
// The constructor does not throw: it leaves either a name or an error text, and the caller tells
// success by which one is set. The destructor ends the server process.
constexpr int firstDisplay = 90;
constexpr int displaysTried = 20;
constexpr int startTimeoutMs = 10'000;

QString socketOf(int display)
{
    return QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
}

} // namespace

VirtualDisplay::VirtualDisplay()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed");
        return;
    }
    int display = firstDisplay;
    // Either a socket or a lock file marks a number as taken. With X90 present and nothing for 91,
    // the server gets ":91".
    while (display < firstDisplay + displaysTried
           && (QFile::exists(socketOf(display)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display))))
        ++display;
    m_server.start(program, {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // This confirms only that the process was launched, not that it accepts clients, hence the
    // wait for the socket below.
    if (!m_server.waitForStarted()) {
        m_error = QStringLiteral("Xvfb did not start");
        return;
    }
    // The socket appears once the server takes connections.
    for (int waited = 0; waited < startTimeoutMs; waited += 20) {
        if (QFile::exists(socketOf(display))) {
            m_name = QStringLiteral(":%1").arg(display);
            return;
        }
        // A server that has already exited will never make its socket, so its error output is
        // reported at once instead of after ten seconds.
        if (m_server.state() != QProcess::Running)
            break;
        QThread::msleep(20);
    }
    m_error = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_server.readAllStandardError().trimmed());
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    // Three seconds are allowed for an orderly exit before the process is killed; the last wait
    // lets the kill take effect before the QProcess member is destroyed.
    if (!m_server.waitForFinished(3000))
        m_server.kill();
    m_server.waitForFinished();
}
