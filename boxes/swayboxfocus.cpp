// SPDX-License-Identifier: MIT
#include "swayboxfocus.h"

#include "swayipc.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonDocument>
#include <QWidget>

// Watches sway's window events for the container of a newly shown box and asks sway to focus it.
// Showing the box connects and subscribes; window events then go through SwayBoxMatch until an id
// comes out, and the reply to the focus command ends the connection. Hiding the box or losing the
// connection ends the wait early through the same stop().
SwayBoxMatch::SwayBoxMatch(qint64 pid, const QString &title)
    : m_pid(pid)
    , m_title(title)
{
}

// A "new" event with this pid and id 7 but another name only stores 7; a later event for 7 that
// carries the title returns it.
std::optional<qint64> SwayBoxMatch::follow(const QJsonObject &event)
{
    const QJsonObject container = event.value(QLatin1String("container")).toObject();
    const qint64 id = container.value(QLatin1String("id")).toInteger(-1);
    const QString change = event.value(QLatin1String("change")).toString();
    if (change == QLatin1String("new") && container.value(QLatin1String("pid")).toInteger() == m_pid)
        m_newContainers.insert(id);
    if (m_newContainers.contains(id) && container.value(QLatin1String("name")).toString() == m_title)
        return id;
    return std::nullopt;
}

SwayBoxFocus::SwayBoxFocus(QWidget *box, const QString &socketPath)
    : QObject(box)
    , m_box(box)
    , m_socketPath(socketPath)
{
    box->installEventFilter(this);
}

bool SwayBoxFocus::eventFilter(QObject *watched, QEvent *event)
{
    // The box's show event comes before its surface is made, so the
    // subscription is in place before sway maps the box.
    if (watched == m_box && event->type() == QEvent::Show)
        start();
    else if (watched == m_box && event->type() == QEvent::Hide)
        stop();
    return false;
}

void SwayBoxFocus::start()
{
    stop();
    m_ipc = new SwayIpc(this);
    if (!m_ipc->open(m_socketPath)) {
        stop();
        return;
    }
    connect(m_ipc, &SwayIpc::received, this, &SwayBoxFocus::handle);
    connect(m_ipc, &SwayIpc::closed, this, &SwayBoxFocus::stop);
    m_match.emplace(QCoreApplication::applicationPid(), m_box->windowTitle());
    // Stays last: a failed send emits closed(), so stop() may already have cleared m_ipc and
    // m_match when send() returns.
    m_ipc->send(SwayIpc::Subscribe, QByteArrayLiteral(R"(["window"])"));
}

void SwayBoxFocus::stop()
{
    m_match.reset();
    if (!m_ipc)
        return;
    // Called from the connection's own signals.
    m_ipc->disconnect(this);
    m_ipc->deleteLater();
    m_ipc = nullptr;
}

void SwayBoxFocus::handle(const SwayIpcMessage &message)
{
    if (message.type == SwayIpc::RunCommand) {
        stop();
    } else if (message.type == SwayIpc::WindowEvent && m_match) {
        const std::optional<qint64> container = m_match->follow(QJsonDocument::fromJson(message.payload).object());
        if (!container)
            return;
        // Dropped before sending, so window events that arrive while the reply is awaited cause no
        // second focus command.
        m_match.reset();
        m_ipc->send(SwayIpc::RunCommand, QByteArrayLiteral("[con_id=") + QByteArray::number(*container) + "] focus");
    }
}
