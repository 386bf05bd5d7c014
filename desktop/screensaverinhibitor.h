// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QDBusConnection;
class QDBusPendingCall;

// Keeps the screen saver, screen locking and idle suspend off while asked to.
// On Linux through the desktop's org.freedesktop.ScreenSaver service or,
// where that does not answer, the desktop portal. Every call is
// asynchronous, so the window never waits on the desktop; without a session
// bus, or with neither service there, it does nothing and says nothing.
// On Windows through the thread's execution state, which needs no answer.
class ScreenSaverInhibitor : public QObject
{
    Q_OBJECT

public:
    // On the session bus, connected when first asked.
    explicit ScreenSaverInhibitor(QObject *parent = nullptr);
#ifndef Q_OS_WIN
    explicit ScreenSaverInhibitor(const QDBusConnection &bus, QObject *parent = nullptr);
#endif
    // Releases.
    ~ScreenSaverInhibitor() override;

    // Does nothing while an inhibition is asked for already.
    void inhibit(const QString &reason);
    // Ends the inhibition, also one whose reply is still to come.
    void release();

private:
#ifdef Q_OS_WIN
    bool m_wanted = false;
#else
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
    void answered(Service service, const std::optional<Hold> &hold);
    static std::optional<Hold> holdFrom(Service service, const QDBusPendingCall &reply);
    static void end(const QDBusConnection &bus, const Hold &hold);

    QString m_busName;   // empty for the session bus until first asked
    QString m_reason;
    bool m_wanted = false;
    bool m_awaitingReply = false;
    std::optional<Hold> m_hold;
#endif
};
