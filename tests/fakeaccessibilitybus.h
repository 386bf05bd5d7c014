// SPDX-License-Identifier: MIT
#pragma once

// A D-Bus service of the test's own that answers from a table, after a
// hold, on a thread of its own: a client that waits for an answer stalls,
// while the service still answers in its time. It can also hold each
// answer until the client's thread has run after the call came, so that a
// client that waits on its call gets no answer at all.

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

    void answerOnlyOnceClientRan()
    {
        run([this] { m_awaitsClient = true; });
    }

    // Called on the client's thread each time its event loop runs.
    void clientRan()
    {
        QMetaObject::invokeMethod(this, [this] {
            ++m_clientRuns;
            sendDueAnswers();
        });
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
        const quint64 id = ++m_lastHeld;
        m_held.insert(id, Held{connection, answer(call), member, m_clientRuns, false});
        QTimer::singleShot(m_hold, this, [this, id] {
            m_held.find(id)->holdOver = true;
            sendDueAnswers();
        });
        return true;
    }

    QString introspect(const QString &) const override { return {}; }

private:
    struct Held
    {
        QDBusConnection connection;
        QDBusMessage reply;
        QString member;
        quint64 clientRunsAtCall;
        bool holdOver;
    };

    ~FakeService() override { m_connection.unregisterObject(m_path); }

    void sendDueAnswers()
    {
        for (auto held = m_held.begin(); held != m_held.end();) {
            const bool clientRan = !m_awaitsClient || m_clientRuns > held->clientRunsAtCall;
            if (!held->holdOver || !clientRan) {
                ++held;
                continue;
            }
            held->connection.send(held->reply);
            count(m_answered, held->member);
            held = m_held.erase(held);
        }
    }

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
    bool m_awaitsClient = false;
    quint64 m_clientRuns = 0;
    quint64 m_lastHeld = 0;
    QHash<quint64, Held> m_held;
    mutable QMutex m_countMutex;
    QHash<QString, int> m_calls;
    QHash<QString, int> m_answered;
};
