// SPDX-License-Identifier: MIT
// The window keeps the screen awake exactly while its countdown runs,
// through the desktop's D-Bus services.
#include "Unit1.h"
#include "appsetup.h"
#include "displaylabel.h"
#include "fakedesktopbus.h"
#include "formfixture.h"

#include <QPushButton>
#include <QTimer>

namespace {

// The number at the end ties the release to its inhibit: heldAndReleased names the same 1 in both
// entries, so releasing under another number fails the comparison.
const QStringList held{QStringLiteral("screensaver inhibit 1")};
const QStringList heldAndReleased{QStringLiteral("screensaver inhibit 1"), QStringLiteral("screensaver release 1")};

} // namespace

// Each row compares m_log, which the fake screen saver fills as calls arrive over the bus.
// FormFixture supplies the form and the ways to start and end a countdown.
class TestKeepAwakeUnix : public QObject, private FormFixture
{
    Q_OBJECT

public:
    explicit TestKeepAwakeUnix(const QByteArray &busAddress)
        : m_busAddress(QString::fromUtf8(busAddress))
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void heldWhileCountdownRuns_data();
    void heldWhileCountdownRuns();

private:
    void start(int seconds);

    QString m_busAddress;
    std::unique_ptr<QDBusConnection> m_desktopBus;
    DesktopLog m_log;
    std::unique_ptr<FakeScreenSaver> m_screenSaver;
};

void TestKeepAwakeUnix::initTestCase()
{
    // The desktop answers on a connection of its own, as from another process.
    m_desktopBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_busAddress, "desktop"));
    QVERIFY(m_desktopBus->isConnected());
    m_screenSaver = std::make_unique<FakeScreenSaver>(m_log);
    // The object is exported before the service name is claimed, so a client that finds the name
    // also finds something at the path.
    QVERIFY(m_desktopBus->registerObject(screenSaverPath, m_screenSaver.get(), QDBusConnection::ExportAllSlots));
    QVERIFY(m_desktopBus->registerService(screenSaverService));
}

void TestKeepAwakeUnix::init()
{
    QVERIFY(setUpForm());
}

void TestKeepAwakeUnix::cleanup()
{
    tearDownForm();
    // An even count means no inhibit still waits for its release. Without this wait, a late
    // release would land in the next row's log.
    QTRY_VERIFY(m_log.calls.size() % 2 == 0);
    m_log = {};
    // Rows expect the number 1 again, so they get a new fake on an emptied log. The path must be
    // freed first, because registerObject() refuses one that is taken.
    m_screenSaver = std::make_unique<FakeScreenSaver>(m_log);
    m_desktopBus->unregisterObject(screenSaverPath);
    QVERIFY(m_desktopBus->registerObject(screenSaverPath, m_screenSaver.get(), QDBusConnection::ExportAllSlots));
}

void TestKeepAwakeUnix::start(int seconds)
{
    startCountdown(seconds);
    QTRY_COMPARE(m_log.calls, held);
    QCOMPARE(m_log.lastArguments, "tambrisk|倒计时进行中");
}

void TestKeepAwakeUnix::heldWhileCountdownRuns_data()
{
    addEndingRows();
}

void TestKeepAwakeUnix::heldWhileCountdownRuns()
{
    QFETCH(QString, ending);
    start(1);
    // A restart while running asks for nothing more.
    form->Button1->click();
    form->tmr1Timer();
    // The log already equals held here, so a retrying comparison would pass at once and miss a
    // second inhibit still on its way.
    QVERIFY(waitForCallsHandled(QDBusConnection::sessionBus(), screenSaverService, screenSaverPath));
    QCOMPARE(m_log.calls, held);

    endCountdown(ending);
    QTRY_COMPARE(m_log.calls, heldAndReleased);
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    setUpApplication();
    return runOnPrivateBus<TestKeepAwakeUnix>(argc, argv);
}
#include "tst_keepawake_unix.moc"
