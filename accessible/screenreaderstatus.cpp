// SPDX-License-Identifier: MIT
#include "screenreaderstatus.h"

#include <QDBusConnection>
#include <QStringList>
#include <QVariantMap>

#include <private/qguiapplication_p.h>
#include <private/qobject_p_p.h>
#include <private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>

namespace {

// Where the session's accessibility bus tells whether assistive technology
// is wanted; Orca sets IsEnabled when it starts.
const QString statusService = QStringLiteral("org.a11y.Bus");
const QString statusPath = QStringLiteral("/org/a11y/bus");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QStringList wantedProperties{QStringLiteral("IsEnabled"), QStringLiteral("ScreenReaderEnabled")};

// Qt's AT-SPI bridge learns the status from a helper that reads it once, when
// the accessibility bus appears, and then connects the bridge to that bus.
// Asked to read it again, the helper does the whole of it anew. Qt 6.4 has
// no other way to it than the connection through which it tells the bridge.
QObject *statusReaderOf(QSpiAccessibleBridge *bridge)
{
    const QObjectPrivate::ConnectionData *connections = QObjectPrivate::get(bridge)->connections.loadRelaxed();
    for (const QObjectPrivate::Connection *connection = connections ? connections->senders : nullptr; connection;
         connection = connection->next) {
        if (connection->sender && connection->sender->inherits("DBusConnection"))
            return connection->sender;
    }
    return nullptr;
}

// Lives as the reader's child, so it goes with the bridge.
class StatusFollower : public QObject
{
    Q_OBJECT

public:
    StatusFollower(QSpiAccessibleBridge *bridge, QObject *reader)
        : QObject(reader)
        , m_bridge(bridge)
    {
    }

public slots:
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        if (interface != statusInterface || m_bridge->isActive())
            return;
        for (const QString &property : wantedProperties) {
            if (changed.value(property).toBool()) {
                switchOn();
                return;
            }
        }
    }

private:
    void switchOn()
    {
        // Found through the X server at start, the accessibility bus may be
        // connected already: the helper then told the bridge before the
        // bridge listened, and only the bridge itself is left to tell.
        if (m_bridge->dBusConnection().isConnected())
            m_bridge->enabledChanged(true);
        else
            QMetaObject::invokeMethod(parent(), "serviceRegistered");
    }

    QSpiAccessibleBridge *m_bridge;
};

} // namespace

void followScreenReaderStatus()
{
    // Other platforms, such as offscreen, have no AT-SPI bridge.
    auto *bridge = dynamic_cast<QSpiAccessibleBridge *>(QGuiApplicationPrivate::platformIntegration()->accessibility());
    if (!bridge)
        return;
    QObject *reader = statusReaderOf(bridge);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!reader || !bus.isConnected())
        return;
    bus.connect(statusService, statusPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), new StatusFollower(bridge, reader),
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

#include "screenreaderstatus.moc"
