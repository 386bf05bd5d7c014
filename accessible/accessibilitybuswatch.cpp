// SPDX-License-Identifier: MIT
#include "accessibilitybuswatch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace {

// Keeps a local picture of the bus service's status and address, fed by answers and signals that
// arrive in no fixed order. A status comes from askStatus() or from a change signal, and both
// paths end in takeStatus(). From there update() decides: it emits wanted() when the address is
// known, and otherwise has askAddress() fetch it first. Two counters, copied into each question
// that needs them, let a late answer see that it has been overtaken.
const QString busService = QStringLiteral("org.a11y.Bus");
const QString busPath = QStringLiteral("/org/a11y/bus");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString enabledProperty = QStringLiteral("IsEnabled");
const QString screenReaderProperty = QStringLiteral("ScreenReaderEnabled");

// Qt's own switch for desktops whose assistive tools never set the status.
bool alwaysWanted()
{
    // Read once, at the first call, and any value counts, even 0; setting the variable later
    // changes nothing.
    static const bool set = qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    return set;
}

} // namespace

AccessibilityBusWatch::AccessibilityBusWatch(const QDBusConnection &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    auto *service = new QDBusServiceWatcher(busService, m_session, QDBusServiceWatcher::WatchForOwnerChange, this);
    // The third argument is the new owner, which is empty when the service has left the bus.
    connect(service, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &owner) { serviceChanged(!owner.isEmpty()); });
    // The slot is found by its signature at run time: renaming it or changing its parameters would
    // still compile, but no change would arrive.
    m_session.connect(busService, busPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                      SLOT(statusChanged(QString, QVariantMap, QStringList)));
    // Asked whether the service runs or not: one that does not answers with
    // an error, and its coming is watched.
    askStatus();
}

void AccessibilityBusWatch::forgetAddress()
{
    // Nothing is asked here; the empty address makes the next update() ask.
    m_address.clear();
}

void AccessibilityBusWatch::statusChanged(const QString &interface, const QVariantMap &changed,
                                          const QStringList &invalidated)
{
    if (interface != statusInterface)
        return;
    // Counted before askStatus() copies it, so an answer still under way turns stale while the one
    // asked for below stays valid.
    ++m_statusChanges;
    if (invalidated.contains(enabledProperty) || invalidated.contains(screenReaderProperty))
        askStatus();
    takeStatus(changed);
}

// A service that comes, or comes anew, may keep another bus: everything
// known of the one before is dropped.
void AccessibilityBusWatch::serviceChanged(bool running)
{
    ++m_serviceRun;
    // An address answer from the earlier run returns without touching m_askingAddress, so unless
    // it is cleared here no address would be asked for again.
    m_enabled = m_screenReaderEnabled = m_askingAddress = false;
    m_address.clear();
    if (running)
        askStatus();
}

void AccessibilityBusWatch::askStatus()
{
    const int run = m_serviceRun;
    const int changes = m_statusChanges;
    connect(ask(propertiesInterface, QStringLiteral("GetAll"), {statusInterface}), &QDBusPendingCallWatcher::finished,
            this, [this, run, changes](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<QVariantMap> properties = *call;
                // A change told since the question is newer than its answer.
                if (run == m_serviceRun && changes == m_statusChanges && !properties.isError())
                    takeStatus(properties.value());
            });
}

void AccessibilityBusWatch::askAddress()
{
    m_askingAddress = true;
    const int run = m_serviceRun;
    connect(ask(busService, QStringLiteral("GetAddress")), &QDBusPendingCallWatcher::finished, this,
            [this, run](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                if (run != m_serviceRun)
                    return;
                // Cleared before the error check, so that a failed question does not block the
                // next one.
                m_askingAddress = false;
                const QDBusPendingReply<QString> address = *call;
                if (address.isError() || address.value().isEmpty())
                    return;
                m_address = address.value();
                update();
            });
}

void AccessibilityBusWatch::takeStatus(const QVariantMap &properties)
{
    // A change carries only the properties that changed, so a missing one keeps its value:
    // IsEnabled told alone leaves m_screenReaderEnabled as it was.
    m_enabled = properties.value(enabledProperty, m_enabled).toBool();
    m_screenReaderEnabled = properties.value(screenReaderProperty, m_screenReaderEnabled).toBool();
    update();
}

void AccessibilityBusWatch::update()
{
    if (!m_enabled && !m_screenReaderEnabled && !alwaysWanted())
        return;
    if (!m_address.isEmpty())
        emit wanted(m_address);
    else if (!m_askingAddress)
        askAddress();
}

QDBusPendingCallWatcher *AccessibilityBusWatch::ask(const QString &interface, const QString &method,
                                                    const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(busService, busPath, interface, method);
    message.setArguments(arguments);
    // Starting the service is the desktop's business, not a timer's.
    message.setAutoStartService(false);
    // The watcher is a child of this object, and the handlers release it with deleteLater() once
    // it has finished.
    return new QDBusPendingCallWatcher(m_session.asyncCall(message), this);
}
