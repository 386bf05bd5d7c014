// SPDX-License-Identifier: MIT
#include "screensaverinhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>

namespace {

// Asks the desktop over D-Bus to stay awake, trying the screen saver service first and the portal
// if that fails. inhibit() and release() record the wish in m_wanted, ask() sends a call, and
// answered() takes its reply, keeping the hold if it is still wanted and ending it if not. At most
// one call is outstanding, marked by m_awaitingReply, so a quick release and new inhibit share the
// same reply.
const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInhibitInterface = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString portalRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The portal's flags for what to inhibit.
constexpr uint portalInhibitSuspend = 4;
constexpr uint portalInhibitIdle = 8;

// A service that has not answered by then counts as absent. Long enough for
// the portal to be started on its first use.
constexpr int replyTimeoutMs = 2000;

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject *parent)
    : QObject(parent)
{
}

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_busName(bus.name())
{
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    release();
}

void ScreenSaverInhibitor::inhibit(const QString &reason)
{
    if (m_wanted)
        return;
    m_wanted = true;
    // Kept because the portal call, made only after the first reply, sends it too.
    m_reason = reason;
    // A reply still to come is kept now that the inhibition is wanted again.
    if (!m_awaitingReply)
        ask(Service::ScreenSaver);
}

void ScreenSaverInhibitor::release()
{
    if (!m_wanted)
        return;
    m_wanted = false;
    // Without a hold, either nothing was granted or the reply is still on its way; answered() ends
    // one that comes late.
    if (m_hold) {
        end(QDBusConnection(m_busName), *m_hold);
        m_hold.reset();
    }
}

void ScreenSaverInhibitor::ask(Service service)
{
    // Connecting starts Qt's D-Bus thread, which start-up can do without.
    if (m_busName.isEmpty())
        m_busName = QDBusConnection::sessionBus().name();
    // Finds the connection already registered under this name and opens no new one.
    const QDBusConnection bus(m_busName);
    if (!bus.isConnected())
        return;

    QDBusMessage message;
    if (service == Service::ScreenSaver) {
        message = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService,
                                                 QStringLiteral("Inhibit"));
        message << QCoreApplication::applicationName() << m_reason;
    } else {
        message = QDBusMessage::createMethodCall(portalService, portalPath, portalInhibitInterface,
                                                 QStringLiteral("Inhibit"));
        // The flags combine to 8 | 4 = 12 and stay unsigned, as the portal's signature asks.
        message << QString() << (portalInhibitIdle | portalInhibitSuspend)
                << QVariantMap{{QStringLiteral("reason"), m_reason}};
    }
    // Set only once a call is really made: after the early return above, a set flag would never be
    // cleared and would block later attempts.
    m_awaitingReply = true;

    // The watcher outlives this object, so that a hold granted after it is
    // gone is still ended.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, replyTimeoutMs));
    // The watcher is its own context object. With this object as context, Qt would drop the
    // connection on its destruction and a late hold would never be ended.
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
            [self = QPointer(this), busName = m_busName, service](QDBusPendingCallWatcher *reply) {
                reply->deleteLater();
                const std::optional<Hold> hold = holdFrom(service, *reply);
                if (self)
                    self->answered(service, hold);
                else if (hold)
                    end(QDBusConnection(busName), *hold);
            });
}

void ScreenSaverInhibitor::answered(Service service, const std::optional<Hold> &hold)
{
    m_awaitingReply = false;
    if (!hold) {
        // Only the first service has a fallback. When the portal fails too, m_wanted stays set, so
        // another attempt needs a release() before the next inhibit().
        if (m_wanted && service == Service::ScreenSaver)
            ask(Service::Portal);
        return;
    }
    if (m_wanted)
        m_hold = hold;
    else
        end(QDBusConnection(m_busName), *hold);
}

std::optional<ScreenSaverInhibitor::Hold> ScreenSaverInhibitor::holdFrom(Service service,
                                                                         const QDBusPendingCall &reply)
{
    if (service == Service::ScreenSaver) {
        // A timeout or a reply of another type also counts as an error here.
        const QDBusPendingReply<uint> cookie = reply;
        if (cookie.isError())
            return std::nullopt;
        return Hold{service, cookie.value(), {}};
    }
    const QDBusPendingReply<QDBusObjectPath> request = reply;
    if (request.isError())
        return std::nullopt;
    // The path names the request object on which end() later calls Close; the cookie is unused for
    // the portal.
    return Hold{service, 0, request.value().path()};
}

void ScreenSaverInhibitor::end(const QDBusConnection &bus, const Hold &hold)
{
    QDBusMessage message;
    if (hold.service == Service::ScreenSaver) {
        message = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService,
                                                 QStringLiteral("UnInhibit"));
        message << hold.cookie;
    } else {
        message = QDBusMessage::createMethodCall(portalService, hold.portalRequest, portalRequestInterface,
                                                 QStringLiteral("Close"));
    }
    // Sent without waiting for a reply, so the destructor does not block either.
    bus.send(message);
}
