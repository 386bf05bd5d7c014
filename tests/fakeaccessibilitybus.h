// SPDX-License-Identifier: MIT
#pragma once

// A D-Bus service of the test's own that answers from a table, after a
// hold, on a thread of its own: a client that waits for an answer stalls,
// while the service still answers in its time.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <functional>

class FakeService : public QDBusVirtualObject
{
public:
    // The reply to a call, or an error; made when the call arrives.
    using Answer = std::function<QDBusMessage(const QDBusMessage &call)>;

    // Connects to the bus at the address and owns the name there, answering
    // calls to the path on the thread given.
    FakeService(QThread *thread, const QByteArray &busAddress, const QString &name, const QString &path)
        : m_connection(QDBusConnection::connectToBus(QString::fromUtf8(busAddress), name + QStringLiteral(".fake")))
        , m_name(name)
        , m_path(path)
    {
        moveToThread(thread);
        run([this] {
            m_connection.registerVirtualObject(m_path, this);
            m_connection.registerService(m_name);
        });
    }

    // Goes on the thread it answers on.
    void remove()
    {
        run([this] { delete this; });
    }

    // Runs the work on the service's thread and waits for it.
    void run(const std::function<void()> &work) { QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection); }

    // Calls of interface.member answered so; what the table leaves out is
    // refused by QtDBus.
    void answer(const QString &member, const Answer &answer)
    {
        run([=, this] { m_table.insert(member, answer); });
    }

    void setHold(int milliseconds)
    {
        run([=, this] { m_hold = milliseconds; });
    }

    void emitSignal(const QString &interface, const QString &member, const QVariantList &arguments)
    {
        run([=, this] {
            QDBusMessage signal = QDBusMessage::createSignal(m_path, interface, member);
            signal.setArguments(arguments);
            m_connection.send(signal);
        });
    }

    // The name given up and taken again, as when the service ends and
    // starts anew.
    void leave()
    {
        run([this] { m_connection.unregisterService(m_name); });
    }
    void comeBack()
    {
        run([this] { m_connection.registerService(m_name); });
    }

    int calls(const QString &member) const
    {
        QMutexLocker lock(&m_countMutex);
        return m_calls.value(member);
    }
    int answered(const QString &member) const
    {
        QMutexLocker lock(&m_countMutex);
        return m_answered.value(member);
    }

    bool handleMessage(const QDBusMessage &call, const QDBusConnection &connection) override
    {
        const QString member = call.interface() + u'.' + call.member();
        const Answer answer = m_table.value(member);
        if (!answer)
            return false;
        count(m_calls, member);
        const QDBusMessage reply = answer(call);
        QTimer::singleShot(m_hold, this, [this, connection, reply, member] {
            connection.send(reply);
            count(m_answered, member);
        });
        return true;
    }

    QString introspect(const QString &) const override { return {}; }

private:
    ~FakeService() override { m_connection.unregisterObject(m_path); }

    void count(QHash<QString, int> &counts, const QString &member)
    {
        QMutexLocker lock(&m_countMutex);
        ++counts[member];
    }

    QDBusConnection m_connection;
    QString m_name;
    QString m_path;
    QHash<QString, Answer> m_table;
    int m_hold = 0;
    mutable QMutex m_countMutex;
    QHash<QString, int> m_calls;
    QHash<QString, int> m_answered;
};
