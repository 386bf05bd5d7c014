// SPDX-License-Identifier: MIT
#include "fakedesktopbus.h"
#include "screensaverinhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString probePath = QStringLiteral("/probe");
const QString reason = QStringLiteral("Counting down");

// Stands for one granted inhibition. The portal has no release call of its own: the client ends
// the inhibition by calling Close on the object whose path it was given.
class FakePortalRequest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    FakePortalRequest(DesktopLog &log, int hold, QObject *parent)
        : QObject(parent)
        , m_log(log)
        , m_hold(hold)
    {
    }

public slots:
    void Close()
    {
        // The number given at the grant is logged again, so a test can tell which inhibition was
        // released.
        m_log.calls << logEntry(QStringLiteral("portal"), QStringLiteral("release"), m_hold);
        // Deletion waits for the event loop because the object is still handling this call. Qt
        // then drops its registration on the bus too.
        deleteLater();
    }

private:
    DesktopLog &m_log;
    int m_hold;
};

// Plays the desktop portal: it grants every request, numbers the grants from 1 and logs them in
// the DesktopLog shared with the fake screen saver.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

public:
    FakePortal(DesktopLog &log, const QDBusConnection &bus)
        : m_log(log)
        , m_bus(bus)
    {
    }

public slots:
    QDBusObjectPath Inhibit(const QString &window, uint flags, const QVariantMap &options)
    {
        // Counted before use, so the first grant is logged as number 1 and its request path ends
        // in "/request/test/t1".
        ++m_granted;
        m_log.calls << logEntry(QStringLiteral("portal"), QStringLiteral("inhibit"), m_granted);
        // Joined into one string for comparison: an empty window, flags 12 and the reason give
        // "|12|Counting down".
        m_log.lastArguments =
            QStringLiteral("%1|%2|%3").arg(window).arg(flags).arg(options.value(QStringLiteral("reason")).toString());
        const QString path = QStringLiteral("%1/request/test/t%2").arg(portalPath).arg(m_granted);
        // The request is registered before its path is returned, so a client can close it as soon
        // as it has the reply. As a child of the portal, a request that is never closed goes away
        // with it.
        m_bus.registerObject(path, new FakePortalRequest(m_log, m_granted, this), QDBusConnection::ExportAllSlots);
        return QDBusObjectPath(path);
    }

private:
    DesktopLog &m_log;
    QDBusConnection m_bus;
    int m_granted = 0;
};

// Answers once the calls sent before it have been handled.
class Probe : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.tambrisk.test.Probe")

public slots:
    // Empty on purpose: the reply that D-Bus sends for the call is all settle() needs.
    void Ping() {}
};

// Which of the two fakes a row puts on the bus; with Nothing, offer() does nothing.
enum class Offered { Nothing, ScreenSaver, Portal, Both };

} // namespace

Q_DECLARE_METATYPE(Offered)

class TestScreenSaverInhibitor : public QObject
{
    Q_OBJECT

public:
    explicit TestScreenSaverInhibitor(const QByteArray &busAddress)
        : m_busAddress(QString::fromUtf8(busAddress))
    {
    }

private slots:
    void initTestCase();
    void cleanup();
    void inhibitAndRelease_data();
    void inhibitAndRelease();
    void inhibitTellsWhoAndWhy_data();
    void inhibitTellsWhoAndWhy();
    void withoutServicesStaysQuietUntilOneIsThere();
    void withoutSessionBusStaysQuiet();

private:
    void offer(Offered services);
    // Waits until the desktop has handled everything the inhibitor sent and
    // the inhibitor everything the desktop answered.
    void settle();

    QString m_busAddress;
    // Set in initTestCase() and kept for all rows; a pointer because a QDBusConnection cannot be
    // made without naming a connection.
    std::unique_ptr<QDBusConnection> m_desktopBus;
    // Declared before the fakes, which hold references to it, so that it is destroyed after them.
    DesktopLog m_log;
    std::unique_ptr<FakeScreenSaver> m_screenSaver;
    std::unique_ptr<FakePortal> m_portal;
    Probe m_probe;
};

void TestScreenSaverInhibitor::initTestCase()
{
    // settle() sends its pings over this connection, so without it no test could tell when the
    // calls were handled.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // The desktop's services answer on a connection of their own, as they do
    // from another process.
    m_desktopBus = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(m_busAddress, QStringLiteral("desktop")));
    QVERIFY(m_desktopBus->isConnected());
    QVERIFY(m_desktopBus->registerObject(probePath, &m_probe, QDBusConnection::ExportAllSlots));
}

void TestScreenSaverInhibitor::cleanup()
{
    // Names and objects leave the bus before the fakes are deleted, so no call can reach a fake
    // that is gone. The next row starts with nothing offered and grants counted from 1 again.
    m_desktopBus->unregisterService(screenSaverService);
    m_desktopBus->unregisterService(portalService);
    m_desktopBus->unregisterObject(screenSaverPath);
    // The whole tree goes, because requests still open are registered on paths below the portal's
    // own.
    m_desktopBus->unregisterObject(portalPath, QDBusConnection::UnregisterTree);
    m_screenSaver.reset();
    m_portal.reset();
    m_log = {};
}

void TestScreenSaverInhibitor::offer(Offered services)
{
    if (services == Offered::ScreenSaver || services == Offered::Both) {
        m_screenSaver = std::make_unique<FakeScreenSaver>(m_log);
        // The object comes before the name: a client that finds the service on the bus must also
        // find the object behind it.
        QVERIFY(m_desktopBus->registerObject(screenSaverPath, m_screenSaver.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(m_desktopBus->registerService(screenSaverService));
    }
    if (services == Offered::Portal || services == Offered::Both) {
        m_portal = std::make_unique<FakePortal>(m_log, *m_desktopBus);
        QVERIFY(m_desktopBus->registerObject(portalPath, m_portal.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(m_desktopBus->registerService(portalService));
    }
}

void TestScreenSaverInhibitor::settle()
{
    // The bus keeps the order of the messages between two connections, so a
    // ping behind the inhibitor's calls returns after they were handled. The
    // longest exchange takes three rounds: the screen saver's refusal, the
    // portal's request, then closing that request.
    for (int round = 0; round < 3; ++round) {
        // Addressed to the connection's unique name, so the ping arrives even when neither service
        // is offered.
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            m_desktopBus->baseService(), probePath, QStringLiteral("io.github.tambrisk.test.Probe"),
            QStringLiteral("Ping"));
        // The order holds only within one connection, so the ping has to leave by the session bus
        // connection that the inhibitor's calls use.
        QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(ping));
        QSignalSpy answered(&watcher, &QDBusPendingCallWatcher::finished);
        // Waiting runs the event loop, in which the fakes, living in this same thread, handle
        // their calls. The spy misses nothing by being made after the call, since the reply is
        // also delivered through that loop.
        QVERIFY(answered.wait());
        QVERIFY2(!watcher.isError(), qPrintable(watcher.error().message()));
    }
}

void TestScreenSaverInhibitor::inhibitAndRelease_data()
{
    QTest::addColumn<Offered>("services");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("calls");

    // Written without the service's name, so that the same lists serve both fakes; prefixed() adds
    // it below.
    const QStringList inhibitedOnce{QStringLiteral("inhibit 1")};
    const QStringList releasedOnce{QStringLiteral("inhibit 1"), QStringLiteral("release 1")};
    struct Scenario
    {
        const char *name;
        QStringList steps;
        QStringList screenSaverCalls;
        // The portal is asked only after the screen saver refused, so a
        // release before that refusal leaves it alone.
        QStringList portalCalls;
    };
    // The steps between two settles run without the event loop, so they all come before any reply.
    // In "release before the reply" the screen saver has already been asked and must be released
    // once it answers, while a release followed by a new inhibit keeps the first request and logs
    // a single "inhibit 1".
    const QList<Scenario> scenarios{
        {"inhibit", {"inhibit"}, inhibitedOnce, inhibitedOnce},
        {"inhibit twice at once", {"inhibit", "inhibit"}, inhibitedOnce, inhibitedOnce},
        {"inhibit again while held", {"inhibit", "settle", "inhibit"}, inhibitedOnce, inhibitedOnce},
        {"release", {"inhibit", "settle", "release"}, releasedOnce, releasedOnce},
        {"release twice", {"inhibit", "settle", "release", "release"}, releasedOnce, releasedOnce},
        {"release before the reply", {"inhibit", "release"}, releasedOnce, {}},
        {"release and inhibit before the reply", {"inhibit", "release", "inhibit"}, inhibitedOnce, inhibitedOnce},
        {"inhibit again after release",
         {"inhibit", "settle", "release", "inhibit"},
         releasedOnce + QStringList{"inhibit 2"},
         releasedOnce + QStringList{"inhibit 2"}},
        {"destroy while held", {"inhibit", "settle", "destroy"}, releasedOnce, releasedOnce},
        {"destroy before the reply", {"inhibit", "destroy"}, releasedOnce, {}},
        {"release without inhibit", {"release"}, {}, {}},
        {"destroy unused", {"destroy"}, {}, {}},
    };
    // Turns "inhibit 1" into "screensaver inhibit 1" or "portal inhibit 1", the form in which the
    // fakes log their calls.
    const auto prefixed = [](const QString &service, const QStringList &calls) {
        QStringList entries;
        for (const QString &call : calls)
            entries << service + u' ' + call;
        return entries;
    };
    // Each of the twelve scenarios becomes three rows, 36 in all.
    for (const Scenario &scenario : scenarios) {
        QTest::addRow("screen saver: %s", scenario.name)
            << Offered::ScreenSaver << scenario.steps
            << prefixed(QStringLiteral("screensaver"), scenario.screenSaverCalls);
        QTest::addRow("portal only: %s", scenario.name)
            << Offered::Portal << scenario.steps << prefixed(QStringLiteral("portal"), scenario.portalCalls);
        // Only the screen saver's calls are expected here, so the row fails if the portal is asked
        // as well.
        QTest::addRow("both, screen saver first: %s", scenario.name)
            << Offered::Both << scenario.steps << prefixed(QStringLiteral("screensaver"), scenario.screenSaverCalls);
    }
}

void TestScreenSaverInhibitor::inhibitAndRelease()
{
    QFETCH(Offered, services);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, calls);
    offer(services);

    // Held by pointer so that the "destroy" step can end it midway. That step has to stay the last
    // of its scenario, as later ones would use a null pointer.
    auto inhibitor = std::make_unique<ScreenSaverInhibitor>();
    for (const QString &step : steps) {
        if (step == u"inhibit")
            inhibitor->inhibit(reason);
        else if (step == u"release")
            inhibitor->release();
        else if (step == u"destroy")
            inhibitor.reset();
        else if (step == u"settle")
            settle();
        else
            QFAIL(qPrintable(QStringLiteral("Unknown step ") + step));
    }
    // Lets the calls of the last steps arrive. An inhibitor not destroyed by a step is still alive
    // at the comparison, so a scenario that ends while held shows no release.
    settle();
    QCOMPARE(m_log.calls, calls);
}

void TestScreenSaverInhibitor::inhibitTellsWhoAndWhy_data()
{
    QTest::addColumn<Offered>("services");
    QTest::addColumn<QString>("arguments");
    QTest::newRow("screen saver: application name and reason")
        << Offered::ScreenSaver << QStringLiteral("tambrisk|Counting down");
    // No parent window; flags 4 and 8 hold off suspend and idling.
    QTest::newRow("portal: no window, suspend and idle, reason")
        << Offered::Portal << QStringLiteral("|12|Counting down");
}

void TestScreenSaverInhibitor::inhibitTellsWhoAndWhy()
{
    QFETCH(Offered, services);
    QFETCH(QString, arguments);
    offer(services);

    ScreenSaverInhibitor inhibitor;
    inhibitor.inhibit(reason);
    settle();
    QCOMPARE(m_log.lastArguments, arguments);
}

void TestScreenSaverInhibitor::withoutServicesStaysQuietUntilOneIsThere()
{
    // The pattern matches every message, so any warning at all fails the test: a desktop without
    // these services is an ordinary case.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    ScreenSaverInhibitor inhibitor;
    inhibitor.inhibit(reason);
    settle();
    QCOMPARE(m_log.calls, QStringList());

    // The refused attempt leaves nothing behind: the next one asks anew.
    offer(Offered::ScreenSaver);
    // The release ends the refused wish first, as a second inhibit on its own could count as a
    // repeat of the one before. The fake then logs number 1, since the earlier attempt never
    // reached it.
    inhibitor.release();
    inhibitor.inhibit(reason);
    settle();
    QCOMPARE(m_log.calls, QStringList{QStringLiteral("screensaver inhibit 1")});
}

void TestScreenSaverInhibitor::withoutSessionBusStaysQuiet()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Both services are there on the working bus, so a call that went to it by mistake would be
    // logged and fail the comparison at the end.
    offer(Offered::Both);
    const QDBusConnection noBus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                QStringLiteral("no bus"));
    QVERIFY(!noBus.isConnected());
    {
        // The block makes the destructor run before the last settle(), so that anything sent on
        // destruction would be caught too.
        ScreenSaverInhibitor inhibitor(noBus);
        inhibitor.inhibit(reason);
        // The pings use the session bus, not the broken connection, so settling works here as in
        // the other tests.
        settle();
        inhibitor.release();
    }
    settle();
    // Nothing went to the session bus instead.
    QCOMPARE(m_log.calls, QStringList());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The screen saver is told this name: the row that expects "tambrisk|Counting down" depends on
    // it.
    QCoreApplication::setApplicationName(QStringLiteral("tambrisk"));
    return runOnPrivateBus<TestScreenSaverInhibitor>(argc, argv);
}

#include "tst_screensaverinhibitor.moc"
