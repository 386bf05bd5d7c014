// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusPendingCallWatcher;

// Follows the session's accessibility bus service: whether the desktop
// wants assistive technology, and the address of its bus. Every question
// goes out without waiting for the answer, so a slow service never holds
// the thread; an address that could not be had is asked again on the next
// change of the status, and a service that comes back is asked anew.
class AccessibilityBusWatch : public QObject
{
    Q_OBJECT

public:
    explicit AccessibilityBusWatch(const QDBusConnection &session, QObject *parent = nullptr);

    // The address given last led nowhere: it is asked again on the next
    // change of the status.
    void forgetAddress();

signals:
    // Assistive technology is wanted and its bus is at this address; sent
    // again on every change of the status that leaves it so.
    void wanted(const QString &address);

private slots:
    void statusChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    void serviceChanged(bool running);
    void askStatus();
    void askAddress();
    void takeStatus(const QVariantMap &properties);
    void update();
    QDBusPendingCallWatcher *ask(const QString &interface, const QString &method, const QVariantList &arguments = {});

    QDBusConnection m_session;
    // Counts the service's comings and goings: an answer from an earlier
    // run of it is stale.
    int m_serviceRun = 0;
    int m_statusChanges = 0;
    bool m_enabled = false;
    bool m_screenReaderEnabled = false;
    bool m_askingAddress = false;
    QString m_address;
};
