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

#include <optional>

namespace {

// The service's name is its interface name too, so calls to it pass this string twice.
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

// wanted is what the caller asked for, awaitingReply whether a call is under way, and hold what
// the desktop granted. Since replies come late, wanted can change in between, and answered()
// settles the two when the reply arrives.
struct ScreenSaverInhibitor::Private
{
    enum class Service { ScreenSaver, Portal };
    // What the desktop gave for an inhibition: a screen saver cookie or a
    // portal request to close.
    struct Hold
    {
        Service service;
        uint cookie = 0;
        QString portalRequest;
    };

    void ask(Service service);
    void answered(Service service, const std::optional<Hold> &granted);
    static std::optional<Hold> holdFrom(Service service, const QDBusPendingCall &reply);
    static void end(const QDBusConnection &bus, const Hold &hold);

    // The constructors fill q and then busName by position, so these two must stay first and in
    // this order.
    ScreenSaverInhibitor *const q;
    QString busName; // empty for the session bus until first asked
    QString reason;
    bool wanted = false;
    bool awaitingReply = false;
    // Set only while wanted is true: release() ends and empties it, and answered() ends a grant
    // that came too late without storing it.
    std::optional<Hold> hold;
};

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
}

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this, bus.name()))
{
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    // Ends a hold already granted; a reply still to come finds owner null in the watcher's
    // handler, which then ends the grant itself.
    release();
}

void ScreenSaverInhibitor::inhibit(const QString &reason)
{
    if (d->wanted)
        return;
    d->wanted = true;
    // Kept beyond the first call, as answered() may need it for the portal.
    d->reason = reason;
    // A reply still to come is kept now that the inhibition is wanted again.
    if (!d->awaitingReply)
        d->ask(Private::Service::ScreenSaver);
}

void ScreenSaverInhibitor::release()
{
    if (!d->wanted)
        return;
    // With the reply still to come there is no hold to end here; clearing wanted makes answered()
    // end the grant.
    d->wanted = false;
    if (d->hold) {
        Private::end(QDBusConnection(d->busName), *d->hold);
        d->hold.reset();
    }
}

void ScreenSaverInhibitor::Private::ask(Service service)
{
    // Connecting starts Qt's D-Bus thread, which start-up can do without.
    if (busName.isEmpty())
        busName = QDBusConnection::sessionBus().name();
    const QDBusConnection bus(busName);
    // wanted stays true, so further inhibit() calls return early; the bus is tried again only
    // after a release().
    if (!bus.isConnected())
        return;

    QDBusMessage message;
    if (service == Service::ScreenSaver) {
        message = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService,
                                                 QStringLiteral("Inhibit"));
        message << QCoreApplication::applicationName() << reason;
    } else {
        message = QDBusMessage::createMethodCall(portalService, portalPath, portalInhibitInterface,
                                                 QStringLiteral("Inhibit"));
        // The flags go out as one unsigned value, 8 | 4 = 12, covering both idle and suspend.
        message << QString() << (portalInhibitIdle | portalInhibitSuspend)
                << QVariantMap{{QStringLiteral("reason"), reason}};
    }
    awaitingReply = true;

    // The watcher outlives the inhibitor, so that a hold granted after it is
    // gone is still ended.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, replyTimeoutMs));
    // The watcher is its own context object, so the handler runs even with q gone; it therefore
    // carries its own copy of the bus name and reaches the inhibitor only through owner.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [owner = QPointer(q), busName = busName, service](QDBusPendingCallWatcher *reply) {
                         reply->deleteLater();
                         const std::optional<Hold> granted = holdFrom(service, *reply);
                         if (owner)
                             owner->d->answered(service, granted);
                         else if (granted)
                             end(QDBusConnection(busName), *granted);
                     });
}

void ScreenSaverInhibitor::Private::answered(Service service, const std::optional<Hold> &granted)
{
    // Cleared first, because ask() below sets it again for the portal's call.
    awaitingReply = false;
    if (!granted) {
        // An error or timeout from the screen saver service leads to the portal; one from the
        // portal ends the attempt, so the two are not tried in a loop.
        if (wanted && service == Service::ScreenSaver)
            ask(Service::Portal);
        return;
    }
    if (wanted)
        hold = granted;
    else
        end(QDBusConnection(busName), *granted);
}

std::optional<ScreenSaverInhibitor::Private::Hold>
ScreenSaverInhibitor::Private::holdFrom(Service service, const QDBusPendingCall &reply)
{
    if (service == Service::ScreenSaver) {
        // An error reply, a timeout and a reply of another type all show as isError().
        const QDBusPendingReply<uint> cookie = reply;
        if (cookie.isError())
            return std::nullopt;
        return Hold{service, cookie.value(), {}};
    }
    const QDBusPendingReply<QDBusObjectPath> request = reply;
    if (request.isError())
        return std::nullopt;
    return Hold{service, 0, request.value().path()};
}

void ScreenSaverInhibitor::Private::end(const QDBusConnection &bus, const Hold &hold)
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
    // Sent without waiting for a reply, so release() and the destructor return at once.
    bus.send(message);
}
