// SPDX-License-Identifier: MIT
#pragma once

#include "swayipc.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Listens where sway's IPC socket would be and takes one client, whose
// requests it collects and to which it sends what a test gives it. All
// without blocking, so that the program's side runs in the same thread.
class FakeSwayServer
{
public:
    FakeSwayServer()
    {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path().toLocal8Bit();
        std::memcpy(address.sun_path, name.constData(), name.size());
        if (::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 1) != 0)
            qFatal("no socket to listen on at %s", name.constData());
    }

    ~FakeSwayServer()
    {
        if (m_client >= 0)
            ::close(m_client);
        ::close(m_listener);
    }

    QString path() const { return m_folder.filePath(QStringLiteral("sway-ipc.sock")); }

    bool accepted()
    {
        if (m_client < 0)
            m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        return m_client >= 0;
    }

    // The requests read so far; reading also notices a closed client.
    const QList<SwayIpcMessage> &requests()
    {
        char chunk[4096];
        ssize_t count;
        while (m_client >= 0 && (count = ::recv(m_client, chunk, sizeof chunk, 0)) > 0)
            m_buffer.append(chunk, count);
        m_clientGone = m_clientGone || (m_client >= 0 && count == 0);
        while (std::optional<SwayIpcMessage> message = takeSwayIpcMessage(m_buffer))
            m_requests.append(*message);
        return m_requests;
    }

    bool clientGone()
    {
        requests();
        return m_clientGone;
    }

    void send(quint32 type, const QByteArray &payload)
    {
        const QByteArray bytes = encodeSwayIpcMessage({type, payload});
        QCOMPARE(::send(m_client, bytes.constData(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }

private:
    QTemporaryDir m_folder;
    int m_listener = -1;
    int m_client = -1;
    bool m_clientGone = false;
    QByteArray m_buffer;
    QList<SwayIpcMessage> m_requests;
};
