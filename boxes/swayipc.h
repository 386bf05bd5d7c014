// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>

#include <optional>

class QSocketNotifier;

// One message of sway's IPC, which frames each as "i3-ipc", the payload's
// length and its type (both 32 bits in the host's byte order), then the
// payload, JSON. Replies carry the type of their request; events have the
// top bit set.
struct SwayIpcMessage
{
    quint32 type = 0;
    QByteArray payload;
};

QByteArray encodeSwayIpcMessage(const SwayIpcMessage &message);
// Takes the first whole message off the front of the bytes read so far.
std::optional<SwayIpcMessage> takeSwayIpcMessage(QByteArray &buffer);

// A connection to sway's IPC socket that reads without blocking the
// program.
class SwayIpc : public QObject
{
    Q_OBJECT

public:
    enum Type : quint32 {
        RunCommand = 0,
        Subscribe = 2,
        WindowEvent = 0x80000003,
    };

    explicit SwayIpc(QObject *parent);
    ~SwayIpc() override;

    // False when the socket cannot be reached.
    bool open(const QString &path);
    void send(quint32 type, const QByteArray &payload);

signals:
    void received(const SwayIpcMessage &message);
    // The compositor went away, or a message could not be sent.
    void closed();

private:
    void readAvailable();
    void close();

    int m_socket = -1;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_buffer;
};
