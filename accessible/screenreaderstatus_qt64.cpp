// SPDX-License-Identifier: MIT
#include "screenreaderstatus.h"

#include "accessibilitybuswatch.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QThread>
#include <QWidget>

#include <QtGui/qtguiglobal.h>
#if !QT_CONFIG(accessibility_atspi_bridge) || QT_VERSION < QT_VERSION_CHECK(6, 4, 0) \
    || QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#error "Qt's AT-SPI bridge is reached here as Qt 6.4 builds it; other versions take screenreaderstatus_fallback.cpp"
#endif
#include <private/qguiapplication_p.h>
#include <private/qobject_p_p.h>
#include <private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>

namespace {

// The name under which Qt's bridge keeps its connection to the
// accessibility bus.
const QString connectionName = QStringLiteral("a11y");

// Made, Qt 6.4's bridge asks the status service twice and waits for each
// answer, up to 25 s. Given a bus address of its own it asks nothing: this
// one leads nowhere, and the real one comes from the watch.
QSpiAccessibleBridge *bridgeThatAsksNothing()
{
    const bool ownAddress = qEnvironmentVariableIsSet("AT_SPI_BUS_ADDRESS");
    if (!ownAddress)
        qputenv("AT_SPI_BUS_ADDRESS", "none:");
    auto *bridge = dynamic_cast<QSpiAccessibleBridge *>(QGuiApplicationPrivate::platformIntegration()->accessibility());
    if (!ownAddress)
        qunsetenv("AT_SPI_BUS_ADDRESS");
    return bridge;
}

// Qt's bridge keeps its bus connection in a helper that tells it, through
// a signal, when to switch on; Qt 6.4 has no other way to the helper than
// that connection.
QObject *connectionKeeperOf(QSpiAccessibleBridge *bridge)
{
    const QObjectPrivate::ConnectionData *connections = QObjectPrivate::get(bridge)->connections.loadRelaxed();
    for (const QObjectPrivate::Connection *connection = connections ? connections->senders : nullptr; connection;
         connection = connection->next) {
        if (connection->sender && connection->sender->inherits("DBusConnection"))
            return connection->sender;
    }
    return nullptr;
}

void warnUnreachable()
{
    qWarning("Qt's AT-SPI bridge is not built as expected: a screen reader started after this program "
             "will not find it. Start the program with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 instead.");
}

// Switches the bridge on once the watch has the bus. Lives as the keeper's
// child, so it goes with the bridge.
class BridgeSwitch : public QObject
{
public:
    BridgeSwitch(QSpiAccessibleBridge *bridge, QObject *keeper)
        : QObject(keeper)
        , m_bridge(bridge)
        , m_watch(new AccessibilityBusWatch(QDBusConnection::sessionBus(), this))
    {
        connect(m_watch, &AccessibilityBusWatch::wanted, this, &BridgeSwitch::switchOn);
    }

private:
    void switchOn(const QString &address)
    {
        if (m_bridge->isActive() || m_opening)
            return;
        if (m_bridge->dBusConnection().isConnected())
            switchBridgeOn();
        else
            open(address);
    }

    // Opening a bus waits for its daemon's greeting, so it is done apart
    // from the window's thread; the keeper then finds it open by its name.
    void open(const QString &address)
    {
        m_opening = true;
        QThread *opener = QThread::create([address] {
            QDBusConnection::disconnectFromBus(connectionName);
            QDBusConnection::connectToBus(address, connectionName);
        });
        connect(opener, &QThread::finished, opener, &QObject::deleteLater);
        connect(opener, &QThread::finished, this, [this, address] { opened(address); });
        opener->start();
    }

    void opened(const QString &address)
    {
        m_opening = false;
        if (!QDBusConnection(connectionName).isConnected()) {
            m_watch->forgetAddress();
            return;
        }
        if (!QMetaObject::invokeMethod(parent(), "connectA11yBus", Q_ARG(QString, address))) {
            warnUnreachable();
            return;
        }
        switchBridgeOn();
    }

    void switchBridgeOn()
    {
        if (!m_bridge->isActive())
            m_bridge->enabledChanged(true);
        // A window that became active before the bridge joined was never
        // announced: the reader would not know where the user is.
        if (QWidget *window = QApplication::activeWindow()) {
            QAccessible::State changed;
            changed.active = true;
            QAccessibleStateChangeEvent activated(window, changed);
            QAccessible::updateAccessibility(&activated);
        }
    }

    QSpiAccessibleBridge *m_bridge;
    AccessibilityBusWatch *m_watch;
    bool m_opening = false;
};

} // namespace

void followScreenReaderStatus()
{
    // Other platforms, such as offscreen, have no AT-SPI bridge.
    QSpiAccessibleBridge *bridge = bridgeThatAsksNothing();
    if (!bridge || !QDBusConnection::sessionBus().isConnected())
        return;
    QObject *keeper = connectionKeeperOf(bridge);
    if (!keeper) {
        warnUnreachable();
        return;
    }
    new BridgeSwitch(bridge, keeper);
}
