// SPDX-License-Identifier: MIT
#include "swayipc.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Frames and parses sway IPC messages and carries them over a Unix socket. Outgoing messages are
// written at once in a loop; incoming bytes are drained when the notifier reports the socket
// readable, gathered in m_buffer and cut into whole messages for received(). A negative m_socket
// means closed. When reading or sending fails, the connection is closed before closed() is
// emitted, so a listener finds it already down.
constexpr char magic[] = {'i', '3', '-', 'i', 'p', 'c'};
// 6 magic bytes and two 4-byte fields make 14.
constexpr qsizetype headerSize = sizeof magic + 2 * sizeof(quint32);

quint32 headerField(const QByteArray &buffer, qsizetype offset)
{
    quint32 value;
    // Copied rather than read through a pointer, as the fields at offsets 6 and 10 need not be
    // aligned.
    std::memcpy(&value, buffer.constData() + offset, sizeof value);
    return value;
}

} // namespace

QByteArray encodeSwayIpcMessage(const SwayIpcMessage &message)
{
    const quint32 fields[] = {quint32(message.payload.size()), message.type};
    QByteArray bytes(magic, sizeof magic);
    bytes.append(reinterpret_cast<const char *>(fields), sizeof fields);
    return bytes + message.payload;
}

// With a 20-byte payload the buffer stays untouched until it holds 34 bytes; anything beyond those
// is kept for the next call.
std::optional<SwayIpcMessage> takeSwayIpcMessage(QByteArray &buffer)
{
    if (buffer.size() < headerSize)
        return std::nullopt;
    const quint32 length = headerField(buffer, sizeof magic);
    if (buffer.size() - headerSize < qsizetype(length))
        return std::nullopt;
    SwayIpcMessage message{headerField(buffer, sizeof magic + sizeof(quint32)), buffer.mid(headerSize, length)};
    buffer.remove(0, headerSize + length);
    return message;
}

SwayIpc::SwayIpc(QObject *parent)
    : QObject(parent)
{
}

SwayIpc::~SwayIpc()
{
    close();
}

bool SwayIpc::open(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    // A name that fills sun_path is refused too, which leaves room for the terminating zero that
    // the cleared address supplies.
    if (name.isEmpty() || name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), name.size());
    m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return false;
    if (::connect(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        close();
        return false;
    }
    m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SwayIpc::readAvailable);
    return true;
}

void SwayIpc::send(quint32 type, const QByteArray &payload)
{
    // The few requests are short: a local socket takes them whole.
    const QByteArray bytes = encodeSwayIpcMessage({type, payload});
    qsizetype sent = 0;
    while (m_socket >= 0 && sent < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which ends the process by default.
        const ssize_t written = ::send(m_socket, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            close();
            emit closed();
            return;
        }
        sent += written;
    }
}

void SwayIpc::readAvailable()
{
    char chunk[4096];
    for (;;) {
        // The socket itself is blocking; this flag makes the call that finds it empty return
        // EAGAIN and end the loop.
        const ssize_t count = ::recv(m_socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (count > 0) {
            m_buffer.append(chunk, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        close();
        emit closed();
        return;
    }
    while (const std::optional<SwayIpcMessage> message = takeSwayIpcMessage(m_buffer)) {
        emit received(*message);
        // A receiver may have closed the connection.
        if (m_socket < 0)
            return;
    }
}

void SwayIpc::close()
{
    // Closing may come from the notifier's own signal.
    if (m_notifier) {
        // Disabled before the descriptor is closed, since deleteLater() leaves the notifier alive
        // for a while.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    m_buffer.clear();
}
