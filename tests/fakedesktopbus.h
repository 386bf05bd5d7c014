// SPDX-License-Identifier: MIT
#pragma once

// A message bus of the test's own with a fake desktop screen saver on it.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

inline const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
inline const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// A message bus of the test's own, so that nothing reaches the desktop's. It
// starts no services, and it ends with the test even when the test crashes.
class PrivateBus
{
public:
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    bool start()
    {
        QFile config(m_directory.filePath(QStringLiteral("bus.conf")));
        if (!m_directory.isValid() || !config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/>
    <allow own="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)")
                         .arg(m_directory.path())
                         .toUtf8());
        config.close();

        m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--print-address"),
                        QStringLiteral("--nofork")});
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10'000)) {
        }
        m_address = m_daemon.readLine().trimmed();
        return !m_address.isEmpty();
    }

    QByteArray address() const { return m_address; }
    QString error() const { return m_daemon.errorString(); }

private:
    QTemporaryDir m_directory;
    QProcess m_daemon;
    QByteArray m_address;
};

// Runs a test class, which takes the bus's address, on a bus of its own
// made the session bus before anything opens that.
template<typename TestClass>
int runOnPrivateBus(int argc, char **argv)
{
    PrivateBus bus;
    if (!bus.start()) {
        qCritical("Cannot start a private dbus-daemon: %s", qPrintable(bus.error()));
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address());
    TestClass test(bus.address());
    return QTest::qExec(&test, argc, argv);
}

// Waits until the objects at service and path have handled every call sent
// to them from this connection so far: the bus delivers one connection's
// calls in order, and the objects take an introspection in turn with them.
inline bool waitForCallsHandled(const QDBusConnection &from, const QString &service, const QString &path)
{
    const QDBusPendingCall probe = from.asyncCall(QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")));
    return QTest::qWaitFor([&probe] { return probe.isFinished(); }) && !probe.isError();
}

// What the fake services log: "<service> inhibit <n>" and "<service>
// release <n>", n counting the inhibitions each has granted.
inline QString logEntry(const QString &service, const QString &call, int hold)
{
    return QStringLiteral("%1 %2 %3").arg(service, call).arg(hold);
}

struct DesktopLog
{
    QStringList calls;
    QString lastArguments;
};

class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit FakeScreenSaver(DesktopLog &log)
        : m_log(log)
    {
    }

public slots:
    uint Inhibit(const QString &applicationName, const QString &reason)
    {
        ++m_granted;
        m_log.calls << logEntry(QStringLiteral("screensaver"), QStringLiteral("inhibit"), m_granted);
        m_log.lastArguments = applicationName + u'|' + reason;
        return cookieBase + m_granted;
    }

    void UnInhibit(uint cookie)
    {
        m_log.calls << logEntry(QStringLiteral("screensaver"), QStringLiteral("release"), int(cookie - cookieBase));
    }

private:
    // Cookies far from the count, so that a count sent back for a cookie shows.
    static constexpr uint cookieBase = 4000;
    DesktopLog &m_log;
    int m_granted = 0;
};

