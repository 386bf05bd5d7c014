// SPDX-License-Identifier: MIT
// Following the desktop's accessibility status through Qt's AT-SPI bridge,
// on a real X display, against a status service that holds every answer:
// the window's thread never waits for it, and the bridge joins the bus the
// service names once a screen reader is wanted. Qt's bridge switches on
// once a process, so each row runs alone (see CMakeLists.txt).
#include "fakeaccessibilitybus.h"
#include "fakedesktopbus.h"
#include "screenreaderstatus.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusError>
#include <QDBusVariant>
#include <QTest>
#include <QTimer>

#include <utility>

namespace {

constexpr int hold = 400;

const QString statusService = QStringLiteral("org.a11y.Bus");
const QString statusPath = QStringLiteral("/org/a11y/bus");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QString getAddress = QStringLiteral("org.a11y.Bus.GetAddress");
const QString embed = QStringLiteral("org.a11y.atspi.Socket.Embed");

// Tells the service each time the window's event loop turns: the service
// answers a call only after a turn that came after it, so a thread that
// waited on its call would never be answered.
class LoopProbe : public QObject
{
public:
    explicit LoopProbe(FakeService *service)
    {
        m_ticks.setInterval(5);
        connect(&m_ticks, &QTimer::timeout, service, &FakeService::clientRan);
        m_ticks.start();
    }

private:
    QTimer m_ticks;
};

enum class Step { On, Off, Leave, ComeBack, AwaitAddressRequest, AwaitAddressAnswer };

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestScreenReaderStatus : public QObject
{
    Q_OBJECT

public:
    TestScreenReaderStatus(const QByteArray &session, const QByteArray &accessibility)
        : m_sessionAddress(session)
        , m_accessibilityAddress(accessibility)
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void joinsWithoutWaiting_data();
    void joinsWithoutWaiting();

private:
    void setStatus(bool enabled);
    void play(Step step);

    QByteArray m_sessionAddress;
    QByteArray m_accessibilityAddress;
    QThread m_servicesThread;
    FakeService *m_status = nullptr;
    FakeService *m_registry = nullptr;
    // Read and written on the services' thread only.
    bool m_enabled = false;
    int m_addressFailures = 0;
    QString m_address;
};

void TestScreenReaderStatus::initTestCase()
{
    m_servicesThread.start();
    m_status = new FakeService(&m_servicesThread, m_sessionAddress, statusService, statusPath);
    m_status->setHold(hold);
    m_status->answerOnlyOnceClientRan();
    const auto status = [this] {
        return QVariantMap{{QStringLiteral("IsEnabled"), m_enabled}, {QStringLiteral("ScreenReaderEnabled"), false}};
    };
    m_status->answer(QStringLiteral("org.freedesktop.DBus.Properties.GetAll"),
                     [=](const QDBusMessage &call) { return call.createReply(status()); });
    m_status->answer(QStringLiteral("org.freedesktop.DBus.Properties.Get"), [=](const QDBusMessage &call) {
        const QString property = call.arguments().value(1).toString();
        return call.createReply(QVariant::fromValue(QDBusVariant(status().value(property))));
    });
    m_status->answer(getAddress, [this](const QDBusMessage &call) {
        if (m_addressFailures > 0) {
            --m_addressFailures;
            return call.createErrorReply(QDBusError::Failed, QStringLiteral("not yet"));
        }
        return call.createReply(m_address);
    });
    // The screen reader's side of the accessibility bus, which the bridge
    // greets when it joins.
    m_registry = new FakeService(&m_servicesThread, m_accessibilityAddress, QStringLiteral("org.a11y.atspi.Registry"),
                                 QStringLiteral("/org/a11y/atspi/accessible/root"));
    m_registry->answer(embed, [](const QDBusMessage &call) {
        return call.createErrorReply(QDBusError::NotSupported, QStringLiteral("a registry without a tree"));
    });
}

void TestScreenReaderStatus::cleanupTestCase()
{
    m_status->remove();
    m_registry->remove();
    m_servicesThread.quit();
    m_servicesThread.wait();
}

void TestScreenReaderStatus::joinsWithoutWaiting_data()
{
    QTest::addColumn<bool>("wantedAtStart");
    QTest::addColumn<int>("addressFailures");
    QTest::addColumn<bool>("deadAddressFirst");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("addressRequests");

    using enum Step;
    QTest::newRow("at-start") << true << 0 << false << QList<Step>{} << 1;
    QTest::newRow("later") << false << 0 << false << QList<Step>{On} << 1;
    QTest::newRow("address-fails-once") << false << 1 << false << QList<Step>{On, AwaitAddressAnswer, Off, On} << 2;
    QTest::newRow("flapping") << false << 0 << false << QList<Step>{On, Off, On, Off, On} << 1;
    // The first run of the service names a bus that is gone by the time
    // its answer comes; the next run names the real one.
    QTest::newRow("name-gone-and-back") << true << 0 << true << QList<Step>{AwaitAddressRequest, Leave, ComeBack}
                                        << 2;
}

void TestScreenReaderStatus::joinsWithoutWaiting()
{
    QFETCH(bool, wantedAtStart);
    QFETCH(int, addressFailures);
    QFETCH(bool, deadAddressFirst);
    QFETCH(QList<Step>, steps);
    QFETCH(int, addressRequests);
    // Asked of Qt, accessibility would make the bridge before the code
    // under test does.
    static bool rowRan = false;
    if (std::exchange(rowRan, true))
        QSKIP("Qt's bridge is made once a process: run one row a process");

    m_status->run([&, this] {
        m_enabled = wantedAtStart;
        m_addressFailures = addressFailures;
        m_address = deadAddressFirst ? QStringLiteral("unix:path=/nonexistent/bus")
                                     : QString::fromUtf8(m_accessibilityAddress);
    });
    LoopProbe probe(m_status);
    QTimer::singleShot(0, this, followScreenReaderStatus);
    if (!wantedAtStart) {
        // Nothing joins the bus while no screen reader is wanted.
        QTRY_VERIFY(m_status->answered(QStringLiteral("org.freedesktop.DBus.Properties.GetAll"))
                    + m_status->answered(QStringLiteral("org.freedesktop.DBus.Properties.Get")) > 0);
        // Time for a wrong switch-on to show: there is nothing to wait for.
        QTest::qWait(hold);
        QVERIFY(!QAccessible::isActive());
    }
    for (Step step : steps)
        play(step);

    QTRY_VERIFY2_WITH_TIMEOUT(m_registry->calls(embed) > 0, "no answer came: did the window's thread wait on a call?",
                              10'000);
    QVERIFY(QAccessible::isActive());
    QCOMPARE(m_status->calls(getAddress), addressRequests);
}

void TestScreenReaderStatus::setStatus(bool enabled)
{
    m_status->run([=, this] { m_enabled = enabled; });
    m_status->emitSignal(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                         {statusInterface, QVariantMap{{QStringLiteral("IsEnabled"), enabled}}, QStringList()});
}

void TestScreenReaderStatus::play(Step step)
{
    switch (step) {
    case Step::On:
    case Step::Off:
        setStatus(step == Step::On);
        break;
    case Step::Leave:
        m_status->leave();
        break;
    case Step::ComeBack:
        m_status->run([this] { m_address = QString::fromUtf8(m_accessibilityAddress); });
        m_status->comeBack();
        break;
    case Step::AwaitAddressRequest:
        QTRY_VERIFY(m_status->calls(getAddress) > 0);
        break;
    case Step::AwaitAddressAnswer:
        QTRY_VERIFY(m_status->answered(getAddress) > 0);
        break;
    }
    // Apart enough for the client to see each step, well within the hold.
    QTest::qWait(50);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    PrivateBus session;
    PrivateBus accessibility;
    if (!session.start() || !accessibility.start()) {
        qCritical("Cannot start a private dbus-daemon: %s", qPrintable(session.error() + accessibility.error()));
        return 1;
    }
    // Before anything opens the session bus, so that it is the test's own;
    // Qt's own ways around the status are off.
    qputenv("DBUS_SESSION_BUS_ADDRESS", session.address());
    qunsetenv("AT_SPI_BUS_ADDRESS");
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    TestScreenReaderStatus test(session.address(), accessibility.address());
    return QTest::qExec(&test, argc, argv);
}
#include "tst_screenreaderstatus.moc"
