// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QDBusConnection;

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
    // On Linux on the session bus, connected when first asked.
    explicit ScreenSaverInhibitor(QObject *parent = nullptr);
    // On the given bus; Linux only.
    explicit ScreenSaverInhibitor(const QDBusConnection &bus, QObject *parent = nullptr);
    // Releases.
    ~ScreenSaverInhibitor() override;

    // Does nothing while an inhibition is asked for already.
    void inhibit(const QString &reason);
    // Ends the inhibition, also one whose reply is still to come.
    void release();

private:
    // Each platform's state, in its own file.
    struct Private;
    std::unique_ptr<Private> d;
};
